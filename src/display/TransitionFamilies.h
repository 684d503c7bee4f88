#pragma once

// The effects, each as a plan over a prepared stage: one function per effect for the karaoke
// window and one for the preview box. A function returns an empty plan when the direction is none
// of the effect's own and the effect would otherwise never end.
#include "display/TransitionStage.h"

namespace canterel::transitions {

TransitionPlan SlideBar(TransitionStage& st);
TransitionPlan SlideBarnDoor(TransitionStage& st);
TransitionPlan SlideCross(TransitionStage& st);
TransitionPlan SlideSide(TransitionStage& st);
TransitionPlan SlideDiagonal(TransitionStage& st);
TransitionPlan WipeSide(TransitionStage& st);
TransitionPlan WipeBar(TransitionStage& st);
TransitionPlan WipeBarnDoor(TransitionStage& st);
TransitionPlan WipeCross(TransitionStage& st);
TransitionPlan WipeBox(TransitionStage& st);
TransitionPlan WipeDiagonal(TransitionStage& st);
TransitionPlan WipeBlinds(TransitionStage& st);
TransitionPlan WipeStrips(TransitionStage& st);
TransitionPlan PushSide(TransitionStage& st);
TransitionPlan PushBar(TransitionStage& st);
TransitionPlan PushStrips(TransitionStage& st);
TransitionPlan StretchSide(TransitionStage& st);
TransitionPlan StretchDiagonal(TransitionStage& st);
TransitionPlan StretchZoom(TransitionStage& st);
TransitionPlan StretchBox(TransitionStage& st);
TransitionPlan StretchBarnDoor(TransitionStage& st);
TransitionPlan CustomCheckboard(TransitionStage& st);
TransitionPlan Poker(TransitionStage& st);

namespace preview {
TransitionPlan SlideBar(TransitionStage& st);
TransitionPlan SlideBarnDoor(TransitionStage& st);
TransitionPlan SlideCross(TransitionStage& st);
TransitionPlan SlideSide(TransitionStage& st);
TransitionPlan SlideDiagonal(TransitionStage& st);
TransitionPlan WipeSide(TransitionStage& st);
TransitionPlan WipeBar(TransitionStage& st);
TransitionPlan WipeBarnDoor(TransitionStage& st);
TransitionPlan WipeCross(TransitionStage& st);
TransitionPlan WipeBox(TransitionStage& st);
TransitionPlan WipeDiagonal(TransitionStage& st);
TransitionPlan WipeBlinds(TransitionStage& st);
TransitionPlan WipeStrips(TransitionStage& st);
TransitionPlan PushSide(TransitionStage& st);
TransitionPlan PushBar(TransitionStage& st);
TransitionPlan PushStrips(TransitionStage& st);
TransitionPlan StretchSide(TransitionStage& st);
TransitionPlan StretchDiagonal(TransitionStage& st);
TransitionPlan StretchZoom(TransitionStage& st);
TransitionPlan StretchBox(TransitionStage& st);
TransitionPlan StretchBarnDoor(TransitionStage& st);
TransitionPlan CustomCheckboard(TransitionStage& st);
TransitionPlan Poker(TransitionStage& st);
} // namespace preview

} // namespace canterel::transitions
