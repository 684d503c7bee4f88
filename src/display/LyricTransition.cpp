// Changing the background to the next timed picture through its transition effect, one frame per
// timer firing while the clock keeps painting the lyrics.
#include "display/Lyric.h"
#include "display/Transition.h"
#include "display/TransitionRunner.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"

namespace canterel {

void Lyric::PlayTransition(int index) {
    if (NextPictureSurface.isNull() || index < 1 || index > Pictures.UpperBound()) return;
    CancelTransition();
    // Also a window loaded while a song already plays fetches its drawing area.
    const BlitRect drawRect = StopClockAndBlit(true);
    const KaraokePicture& record = Pictures[index];
    std::optional<Transition> transition;
    if (!record.Effect.isEmpty() && record.Time > 0 && PlayState == StatePlaying) {
        // The last transition's surfaces, else those made ahead with the picture; and the
        // picture made ahead over the drawing area: the window's thread neither stretches nor
        // touches fresh memory.
        TransitionScratch scratch = transitions_->TakeScratch();
        const QSize area(drawRect.right, drawRect.bottom);
        if (!FitsArea(scratch, area) && FitsArea(aheadScratch_, area))
            scratch = std::move(aheadScratch_);
        transition = PrepareTransition(drawRect, nextPictureOver(area.width(), area.height()),
                                       BackgroundSurface, record.Effect, record.Detail,
                                       record.Speed, std::move(scratch));
    }
    // An empty area or a speed without a step shows the picture at once as well.
    if (!transition) {
        SetBackground(false, false);
        return;
    }
    TransitionRunning = true;
    transitions_->Play(std::move(*transition), [this] { Rest(); }, 10);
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
