// Keeping the karaoke window in step with the music: the per-tick update, the resynchronisation
// after a seek, and the notices of new or cleared lyrics.
#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"
#include "engine/MidiPlayer.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace canterel {

namespace {

// KOK lyrics are shown this much ahead of the music.
constexpr double KokLead = 0.15;

// The time the lyrics are shown at for a playback position.
double LyricTime(double position) {
    if (Theme) position -= Theme->LyricsOffset();
    if (KokLyrics) position += KokLead;
    return position < 0 ? 0 : position;
}

// Switches the clock back on however the resynchronisation ends.
struct ClockOnAtExit {
    ClockOnAtExit() = default;
    ~ClockOnAtExit() { StartPositionClock(); }
    ClockOnAtExit(const ClockOnAtExit&) = delete;
    ClockOnAtExit& operator=(const ClockOnAtExit&) = delete;
};

} // namespace

void Lyric::IsPlaying(double& position) {
    receivedPosition_ = position;
    ++updates_;
    position = LyricTime(position);
    if (TextSurface.isNull() && Theme && Theme->LyricsFitFont()) FitLyrics();
    if (!DisplayReady || Drawing) return;

    const bool pictureDue = !TransitionRunning && Pictures.UpperBound() > CurrentPicture &&
                            CurrentPicture + 1 <= PictureTimeline.UpperBound() &&
                            PictureTimeline[CurrentPicture + 1].Time < position;
    if (pictureDue) {
        ++CurrentPicture;
        const int picture = PictureTimeline[CurrentPicture].Picture;
        ChangePic(picture);
        PlayTransition(picture);
    }

    const int n = Syllables.UpperBound();
    int c = CurrentSyllable;
    if (c >= n) {
        if (!LastTimer->isActive()) LastTimer->start();
        return;
    }
    if (Syllables[c + 1].Time > position) {
        if (position < Syllables[1].Time) {
            PaintTitle();
            expectStrip();
        }
        return;
    }
    if (!songOpen()) return;
    if (c == 0 && position > Syllables[1].Time) {
        LastTimer->stop();
        CurrentSyllable = c = 1;
        PaintProgress(1, false);
    }
    advanceSyllable(c, position);
}

// The first later syllable, not timed before the current one, whose time has passed; one a tick.
// The rows need not be in time order, so the search may have to reach the last. One that finds
// none knows the earliest time at which one can be due: until the position passes it, and while
// the lyrics and the current syllable stay, the ticks do not search again (a song paused on a long
// lyrics file would otherwise walk all of it a hundred times a second).
void Lyric::advanceSyllable(int current, double position) {
    if (nothingDue_ && nothingDue_->current == current &&
        nothingDue_->lyrics == Syllables.Revision() && position <= nothingDue_->until)
        return;
    nothingDue_.reset();
    const double from = Syllables[current].Time;
    const int n = Syllables.UpperBound();
    double firstDue = std::numeric_limits<double>::infinity();
    for (int i = current + 1; i <= n; ++i) {
        ++syllablesScanned_;
        const double time = Syllables[i].Time;
        if (time < from) continue;
        if (time >= position) {
            firstDue = std::min(firstDue, time);
            continue;
        }
        if (Fading) return;
        LastTimer->stop();
        if (time != 0) PaintProgress(i, false);
        CurrentSyllable = i;
        return;
    }
    nothingDue_ = NothingDue{current, Syllables.Revision(), firstDue};
}

void Lyric::SwitchClock(const QString& mode) {
    if (mode == QLatin1String("on"))
        StartPositionClock();
    else if (mode == QLatin1String("off"))
        StopPositionClock();
}

void Lyric::GetLastPos() {
    if (!DisplayReady || !songOpen()) return;
    CancelTransition();
    SwitchClock(QStringLiteral("off"));
    const ClockOnAtExit clockOn;
    const double position = MidiMode ? UseMidiPlayer().MidiTime() : GetAudioPosition();
    const int n = Syllables.UpperBound();
    if (n == 0) return;
    TitleShown = 0;
    if (Syllables[n].Time != 0 && position > Syllables[n].Time) {
        CurrentSyllable = n - 1;
        return;
    }
    clearLines();
    CurrentPicture = 0;
    NextPictureSurface = Surface();
    for (int e = PictureTimeline.UpperBound(); e >= 0 && Pictures.UpperBound() > 0; --e) {
        if (PictureTimeline[e].Time < position) {
            CurrentPicture = e;
            ChangePic(PictureTimeline[e].Picture);
            break;
        }
    }
    SetBackground(false, false);
    for (int i = 0; i <= n; ++i) {
        if (Syllables[i].Time <= position) continue;
        // A lyrics file may time the blank first entry (a KOK file opening with a time): before
        // that time the display stands on it, not before it.
        const int reached = std::max(i - 1, 0);
        if (reached != CurrentSyllable) {
            CurrentSyllable = reached;
            PaintProgress(reached, true);
        }
        return;
    }
}

// Mended: lyrics typed while the song plays are untimed, so the ticks ran through them at once
// and left the last one current; each syllable the editor times is sung now and is shown so,
// the next in order as the ticks would have shown it, any other from a fresh line state.
void Lyric::ShowTimedSyllable(int index) {
    if (!DisplayReady || Drawing || !songOpen()) return;
    if (index < 1 || index > Syllables.UpperBound()) return;
    const bool inOrder = index == CurrentSyllable + 1;
    if (!inOrder) clearLines();
    LastTimer->stop();
    CurrentSyllable = index;
    PaintProgress(index, !inOrder);
}

void Lyric::clearLines() {
    const bool onTop = lines_.CurrentOnTop; // kept from song to song
    lines_ = LyricLines{};
    lines_.CurrentOnTop = onTop;
    spans_.forget(); // the lyrics may have changed
}

void Lyric::ChangeLyrics() {
    CancelTransition();
    ++lyricsChanges_;
    CurrentPicture = 0;
    UpdateColors();
    const QString wanted =
        Graphs.Picture.isEmpty() && Theme ? Theme->LyricsPicPath() : Graphs.Picture;
    if (PicturePath != wanted) SetPicture();
    clearSnapshot();
    NextPictureSurface = Surface();
    if (PictureTimeline.UpperBound() > 0 && Pictures.UpperBound() > 0 &&
        PictureTimeline[1].Time == 0)
        ChangePic(PictureTimeline[1].Picture);
    TitleShown = 0;
    clearLines();
    CurrentSyllable = 0;
    Fading = false;
    prepareNextPicture();
    SetBackground(false, false);
}

void Lyric::ClearLyrics() {
    CancelTransition();
    clearLines();
    CurrentSyllable = 0;
    Fading = false;
    SetPicture();
    NextPictureSurface = Surface();
    clearSnapshot();
    SetBackground(true, false);
}

void Lyric::ClearNewLyrics() {
    CancelTransition();
    clearLines();
    CurrentSyllable = 0;
    Fading = false;
    SetBackground(true, false);
}

} // namespace canterel
