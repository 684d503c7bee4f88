#include "display/Lyric.h"

#include "core/Forms.h"
#include "core/ThemeClass.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "midi/MidiEq.h"
#include "platform/text/LeadingNumber.h"

#include <QFontMetricsF>

namespace canterel {

bool LyricWindowShown = false;

namespace {

// Room left and right of the widest line: a fitted line ends between these two margins.
constexpr double TextPadding = 16;
constexpr double WideMargin = 40;
constexpr double NarrowMargin = 30;
constexpr int SmallestFontSize = 1;
constexpr int LargestFontSize = 1000;
// KOK lyrics are shown this much ahead of the music.
constexpr double KokLead = 0.15;

double TextWidth(const QString& text, int size) {
    QFont font = SettingsKaraokeFont();
    font.setPointSize(size);
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The song's colour, or the preference when the song sets none (-1).
qint32 SongOr(qint32 song, qint32 preference) {
    return song == -1 ? preference : song;
}

// The song's own background picture, else the preference.
QString BasePicture() {
    return Graphs.Picture.isEmpty() ? SettingsLyricsPicture() : Graphs.Picture;
}

} // namespace

Lyric::Lyric(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), fontSize_(SettingsKaraokeFont().pointSize()) {
    setObjectName(QStringLiteral("Lyric"));
    LyricWindowShown = true;
}

Lyric::~Lyric() {
    LyricWindowShown = false;
}

void Lyric::ChangeLyrics() {
    shownPicture_ = 0;
    UpdateColors();
    picturePath_ = BasePicture();
    if (PictureTimeline.HasItems() && PictureTimeline[1].Time == 0)
        shownPicture_ = PictureTimeline[1].Picture;
    CurrentSyllable = 0;
    update();
}

void Lyric::UpdateColors() {
    if (!Theme) { // no preferences to fall back on: the song's own values stand
        colors_ = {Graphs.ForeColor,
                   Graphs.HighlightColor,
                   {Graphs.OutlineColor1, Graphs.OutlineColor2, Graphs.OutlineColor3,
                    Graphs.OutlineColor4},
                   Graphs.BackColor};
        return;
    }
    colors_ = {SongOr(Graphs.ForeColor, Theme->LyricsColor()),
               SongOr(Graphs.HighlightColor, Theme->LyricsHighlightColor()),
               {SongOr(Graphs.OutlineColor1, Theme->LyricsOutlineColor1()),
                SongOr(Graphs.OutlineColor2, Theme->LyricsOutlineColor2()),
                SongOr(Graphs.OutlineColor3, Theme->LyricsOutlineColor3()),
                SongOr(Graphs.OutlineColor4, Theme->LyricsOutlineColor4())},
               SongOr(Graphs.BackColor, Theme->LyricsBackColor())};
}

void Lyric::ClearLyrics() {
    CurrentSyllable = 0;
    picturePath_ = BasePicture();
    update();
}

void Lyric::ClearNewLyrics() {
    CurrentSyllable = 0;
    update();
}

void Lyric::LyricBorders(bool hidden) {
    bordersHidden_ = hidden;
}

void Lyric::IsPlaying(double& position) {
    receivedPosition_ = position;
    ++updates_;
    position -= Theme->LyricsOffset();
    if (KokLyrics) position += KokLead;
    if (position < 0) position = 0;

    const int n = Syllables.UpperBound();
    const int c = CurrentSyllable;
    if (c >= n || Syllables[c + 1].Time > position) return;
    if (Stream == 0 && !MidiMode) return;
    if (c == 0 && position > Syllables[1].Time) {
        CurrentSyllable = 1;
        return advanceFrom(1, position);
    }
    advanceFrom(c, position);
}

void Lyric::GetLastPos() {
    double position = MidiMode ? form<MidiEq>().MidiTime() : GetAudioPosition();
    position -= Theme->LyricsOffset();
    if (KokLyrics) position += KokLead;
    int found = 0;
    for (int i = 1; i <= Syllables.UpperBound(); ++i)
        if (Syllables[i].Time < position) found = i;
    CurrentSyllable = found;
    update();
}

// The first later syllable, not timed before the current one, whose time has passed.
void Lyric::advanceFrom(int current, double position) {
    const double from = Syllables[current].Time;
    for (int i = current + 1; i <= Syllables.UpperBound(); ++i) {
        const double time = Syllables[i].Time;
        if (time >= from && time < position) {
            CurrentSyllable = i;
            update();
            return;
        }
    }
}

void Lyric::FitLyrics() {
    if (WidestLine.isEmpty()) {
        fontSize_ = SettingsKaraokeFont().pointSize();
        return;
    }
    const double scaleWidth = width();
    const double first = platform::RoundHalfEven(TextWidth(WidestLine, fontSize_) + TextPadding);
    if (first > scaleWidth - WideMargin && first < scaleWidth - NarrowMargin) return;
    if (first > scaleWidth) {
        while (fontSize_ > SmallestFontSize &&
               TextWidth(WidestLine, fontSize_) + TextPadding >= scaleWidth - NarrowMargin)
            --fontSize_;
    } else if (first < scaleWidth - WideMargin) {
        while (fontSize_ < LargestFontSize &&
               TextWidth(WidestLine, fontSize_) + TextPadding <= scaleWidth - WideMargin)
            ++fontSize_;
    }
}

} // namespace canterel
