// Changing the background to the next timed picture through its transition effect, one frame per
// timer firing while the clock keeps painting the lyrics.
#include "display/Lyric.h"
#include "display/Transition.h"
#include "display/TransitionRunner.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"

namespace canterel {

// The tick at the picture's time only takes the picture: the transition's pictures are readied
// when the event loop comes back, and its frames follow, so that no step of a full-screen change
// holds the window's thread for more than a frame's work.
void Lyric::PlayTransition(int index) {
    if (NextPictureSurface.isNull() || index < 1 || index > Pictures.UpperBound()) return;
    CancelTransition();
    // Also a window loaded while a song already plays fetches its drawing area.
    const BlitRect drawRect = StopClockAndBlit(true);
    const KaraokePicture& record = Pictures[index];
    // An empty area or a speed without a step shows the picture at once as well.
    if (record.Effect.isEmpty() || record.Time <= 0 || PlayState != StatePlaying ||
        !TransitionMoves(drawRect, record.Speed)) {
        SetBackground(false, false);
        return;
    }
    TransitionRunning = true;
    transitions_->Play(
        [this, drawRect, effect = record.Effect, detail = record.Detail, speed = record.Speed] {
            return makeTransition(drawRect, effect, detail, speed);
        },
        [this] { Rest(); }, 10);
}

// The last transition's surfaces, else those made ahead with the picture; and the picture made
// ahead over the drawing area: the window's thread neither stretches nor touches fresh memory.
std::optional<Transition> Lyric::makeTransition(const BlitRect& drawRect, const QString& effect,
                                                const QString& detail, int speed) {
    TransitionScratch scratch = transitions_->TakeScratch();
    const QSize area(drawRect.right, drawRect.bottom);
    if (!FitsArea(scratch, area) && FitsArea(aheadScratch_, area))
        scratch = std::move(aheadScratch_);
    std::optional<Transition> transition =
        PrepareTransition(drawRect, nextPictureOver(area.width(), area.height()),
                          BackgroundSurface, effect, detail, speed, std::move(scratch));
    if (!transition) SetBackground(false, false);
    return transition;
}

Lyric::BlitRect Lyric::StopClockAndBlit(bool keepBackground) {
    const BlitRect area{0, 0, drawWidth(), drawHeight()};
    StopPositionClock();
    if (!keepBackground) BackgroundSurface.blt(area, NextPictureSurface, {});
    StartPositionClock();
    return area;
}

void Lyric::CancelTransition() {
    transitions_->Cancel();
    TransitionRunning = false;
}

} // namespace canterel
