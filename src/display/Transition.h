#pragma once

#include "display/TransitionStage.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

namespace canterel {

// The 23 effect names, in the order they are matched: exactly, letter case included.
const QStringList& TransitionNames();

// A transition ready to play: its pictures and counters, and the plan that draws its frames
// over them. The plan refers to the stage, which therefore stays where it is when this moves.
struct Transition {
    std::unique_ptr<TransitionStage> stage;
    TransitionPlan plan; // empty: no frame is drawn
};

// The pictures a transition composes with besides the new one: the old picture and the work
// surface. A window keeps them from one transition to the next, so that a transition starts on
// memory already in use rather than on fresh pages.
struct TransitionScratch {
    Surface From, Work;
};
// Whether the scratch is of the area's size, so that a transition over it uses it as it is.
inline bool FitsArea(const TransitionScratch& scratch, const QSize& area) {
    return scratch.From.width() == area.width() && scratch.From.height() == area.height() &&
           scratch.Work.width() == area.width() && scratch.Work.height() == area.height();
}

// Whether a transition over drawRect at this speed has frames to draw: an empty area or a step
// that never moves has none.
bool TransitionMoves(const BlitRect& drawRect, int speed);

// The karaoke window's transition from what `background` shows in drawRect to nextPicture
// (stretched to the drawing area; a picture already of the area's size is used as it is),
// drawn into `background`, composed in `scratch`. Nothing when the area is empty or the speed
// gives no step: the effect is skipped.
std::optional<Transition> PrepareTransition(const BlitRect& drawRect, const Surface& nextPicture,
                                            Surface& background, const QString& effect,
                                            const QString& detail, int speed,
                                            TransitionScratch scratch = {});

// The preview box's transition from `from` to `to`, each taken unscaled from its top-left
// 112 x 80 pixels, drawn into `box`.
Transition PreparePreview(const QString& effect, const QString& detail, const QImage& from,
                          const QImage& to, Surface& box, int speed);

// Size of the preview box.
constexpr int PreviewWidth = 112;
constexpr int PreviewHeight = 80;

} // namespace canterel
