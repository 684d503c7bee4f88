/*
 * Passes playback's calls on to the windows: the player, the lyrics and CD+G windows, the
 * playlist, the editor and the details. The object announces itself with PutPlaybackWindows when
 * built and withdraws when destroyed; in between, its methods forward to player_ or to a window
 * fetched through form. A KaraokeView argument picks the CD+G or the lyrics window. Some methods
 * ask isLoaded first and do nothing when their window is not loaded.
 */
#include "player/WindowNotice.h"

#include "core/TimeHelpers.h"
#include "display/CDG.h"
#include "display/DialogsAbove.h"
#include "display/FullScreen.h"
#include "display/KaraokeBounds.h"
#include "display/Lyric.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "engine/Transport.h"
#include "player/MySlider.h"
#include "player/Player.h"
#include "playlist/UserList.h"
#include "ui/Forms.h"
#include "ui/WindowShapes.h"
#include "ui/WindowZOrder.h"

#include <QLabel>
#include <QTimer>

namespace canterel {

namespace {

QWidget& karaokeWindow(KaraokeView view) {
    if (view == KaraokeView::Cdg) return form<CDG>();
    return form<Lyric>();
}

// The region is set anew at each raise, because the same window is rectangular in one mode and
// rounded in the other.
void showOnTop(QWidget& window, bool rectangular) {
    SetWindowZOrder(&window, FullScreen);
    if (rectangular)
        SetRectRegion(&window);
    else
        SetRoundedRegion(&window);
}

FlatList& playlist() {
    return form<UserList>().MMLISTA();
}

} // namespace

WindowNotice::WindowNotice(Player& player) : QObject(&player), player_(player) {
    setObjectName(QStringLiteral("WindowNotice"));
    // Comes last in the constructor, so that calls arriving from here on find player_ already
    // bound.
    PutPlaybackWindows(this);
}

// The player is this object's parent. When Qt deletes it as a child, the Player part of the parent
// is already destroyed, so nothing here may use player_.
WindowNotice::~WindowNotice() {
    TakeAwayPlaybackWindows(this);
}

void WindowNotice::Light(qint16 lamp, qint16 state) {
    player_.Light(lamp, state);
}

void WindowNotice::SetButton(qint16 look, qint16 button) {
    player_.SetButton(look, button);
}

void WindowNotice::PutLabels(const QString& title, const QString& artist) {
    player_.PutLabels(title, artist);
}

void WindowNotice::ShowNotice(const QString& text) {
    player_.ShowNotice(text);
}

void WindowNotice::EndSongNotices() {
    player_.EndSongNotices();
}

// Zero stands for no value and empties the label: a bitrate of 128 with a rate of 0 shows "128
// Kb/s" and nothing beside it.
void WindowNotice::ShowRates(qint16 bitrate, qint32 rate) {
    player_.BitLabel()->setText(bitrate == 0 ? QString() : QString::number(bitrate) + " Kb/s");
    player_.HZLabel()->setText(rate == 0 ? QString() : QString::number(rate) + " Hz");
}

void WindowNotice::ShowSongTime(double position, double length) {
    player_.ShowSongTime(position, length);
}

void WindowNotice::ClearSongDisplays() {
    // From the change on, the bar is the song that opens next (the song number is already
    // its): a click or drag begun now seeks it, from its first moment. A hold begun before was
    // made in the song that goes and seeks no other.
    player_.Progress().SetSubject(SongSerial());
    player_.Progress().CancelDrag();
    player_.SetProgress(0);
    player_.SetNumber(QStringLiteral("0"));
    // Stays stopped until it is started again, as StartTimer does for PlayerTimer::Song.
    player_.mmTimer()->stop();
    player_.PutLabels(QString(), QString());
    player_.BitLabel()->clear();
    player_.HZLabel()->clear();
}

// Shares the label with the bit rate, so whichever of ShowTempo and ShowRates was called last is
// what stands there.
void WindowNotice::ShowTempo(const QString& text) {
    player_.BitLabel()->setText(text);
}

// Song means mmTimer and any other value means NumList, here and in the two methods below.
// Starting a QTimer that already runs begins its interval afresh.
void WindowNotice::StartTimer(PlayerTimer timer) {
    (timer == PlayerTimer::Song ? player_.mmTimer() : player_.NumList())->start();
}

void WindowNotice::StopTimer(PlayerTimer timer) {
    (timer == PlayerTimer::Song ? player_.mmTimer() : player_.NumList())->stop();
}

bool WindowNotice::TimerActive(PlayerTimer timer) {
    return (timer == PlayerTimer::Song ? player_.mmTimer() : player_.NumList())->isActive();
}

QObject* WindowNotice::ClockOwner() {
    return &player_;
}

bool WindowNotice::Loaded(KaraokeView view) {
    return view == KaraokeView::Cdg ? isLoaded<CDG>() : isLoaded<Lyric>();
}

void WindowNotice::Place(KaraokeView view) {
    MoveToKaraokeBounds(karaokeWindow(view));
}

// The lyrics window is rectangular over the full screen; the CD+G window that fills the screen
// stays as it is. Each step that brings a karaoke window up at a song's open leaves our open
// dialogs above it.
void WindowNotice::Raise(KaraokeView view) {
    if (view == KaraokeView::Lyrics)
        showOnTop(form<Lyric>(), FullScreen);
    else if (!FullScreen)
        showOnTop(form<CDG>(), false);
    else if (!FullScreenIsCdg)
        showOnTop(form<CDG>(), true);
    // Runs on every path, even when the CD+G window fills the screen and nothing was raised above.
    LiftDialogsAboveKaraoke();
}

void WindowNotice::ShowLyricWindow() {
    form<Lyric>().show();
    // Has to follow show, since a window just shown may come up over an open dialog.
    LiftDialogsAboveKaraoke();
}

void WindowNotice::HideLyricWindow() {
    if (isLoaded<Lyric>()) form<Lyric>().hide();
}

void WindowNotice::DropLyricBorders() {
    if (!FullScreen) form<Lyric>().LyricBorders(false);
}

void WindowNotice::RepaintLyrics() {
    // QWidget's repaint draws a visible window before it returns, where update would only queue
    // the drawing.
    form<Lyric>().repaint();
}

void WindowNotice::ClearLyrics() {
    form<Lyric>().ClearLyrics();
}

void WindowNotice::ClearNewLyrics() {
    form<Lyric>().ClearNewLyrics();
}

void WindowNotice::ChangeLyrics() {
    form<Lyric>().ChangeLyrics();
}

void WindowNotice::IsPlaying(double& position) {
    form<Lyric>().IsPlaying(position);
}

// A CD+G song shows the CD+G window.
bool WindowNotice::LoadCDG(const QString& file) {
    // The result is kept and returned last, so the dialogs are lifted whether or not the file
    // loaded.
    const bool loaded = form<CDG>().LoadCDG(file);
    LiftDialogsAboveKaraoke();
    return loaded;
}

void WindowNotice::PlayCDG() {
    form<CDG>().PlayCDG();
}

void WindowNotice::PauseCDG() {
    if (isLoaded<CDG>()) form<CDG>().PauseCDG();
}

void WindowNotice::StopCDG() {
    form<CDG>().StopCDG();
}

// A stopped indicator is hidden at once; a started one blinks on its timer.
void WindowNotice::BlinkRecordIndicator(KaraokeView view, bool blink) {
    const auto set = [blink](QTimer* timer, QWidget* picture) {
        if (blink) {
            timer->start();
            return;
        }
        // Stopping the timer alone could leave the picture visible, if the blinking had just shown
        // it.
        timer->stop();
        picture->hide();
    };
    if (view == KaraokeView::Cdg)
        set(form<CDG>().RecTimer(), form<CDG>().pRec());
    else
        set(form<Lyric>().RecTimer(), form<Lyric>().pRec());
}

void WindowNotice::ShowVoiceIndicator(KaraokeView view, bool show) {
    if (view == KaraokeView::Cdg)
        form<CDG>().pVocal()->setVisible(show);
    else
        form<Lyric>().pVocal()->setVisible(show);
}

// Rows count from 0 to EntryCount() - 1. Sorting or removing rows can move an entry, so an index
// kept across such a change may name another song.
int WindowNotice::SelectedEntry() {
    return playlist().ListIndex();
}

int WindowNotice::EntryCount() {
    return playlist().ListCount();
}

QString WindowNotice::EntryPath(int index) {
    return playlist().ListPath(index);
}

void WindowNotice::ChangeSong(int index) {
    form<UserList>().fnChangeSong(index);
}

void WindowNotice::MarkPlaying(int index) {
    playlist().SetCurrentPlaying(index);
}

void WindowNotice::ShowSongLength(const QString& path, double seconds) {
    if (!isLoaded<UserList>()) return;
    FlatList& list = playlist();
    // Goes through the whole list without stopping at a match, because the same file may stand in
    // several rows and each of them gets the time. Paths must match exactly, letter case included.
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.ListPath(row) == path) list.SetListTime(row, FormatTime(seconds));
}

bool WindowNotice::EditorLoaded() {
    return isLoaded<Editor>();
}

void WindowNotice::EnableEditor() {
    // Makes no test of its own; EditorLoaded tells a caller beforehand whether there is an editor.
    form<Editor>().setEnabled(true);
}

void WindowNotice::ReloadDetails() {
    if (isLoaded<Details>()) form<Details>().SongOpened();
}

} // namespace canterel
