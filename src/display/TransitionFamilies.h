#pragma once

// The effects, each as a plan over a prepared stage, for the karaoke window and the preview box
// alike. A function returns an empty plan when the direction is none of the effect's own and the
// effect would otherwise never end.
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

// The cross previews move 2 pixels across and 1.46 down a frame. Where the end is tested at the
// top of a frame, before drawing, the counters move ahead: once for the first frame and after each
// frame for the next. False once both have reached the box's middle.
inline bool AdvanceToMiddle(TransitionStage& st) {
    st.b = Advance(st.b, 1.46);
    st.a += 2;
    return !(st.b >= st.H / 2.0f && st.a >= st.W / 2.0f);
}

} // namespace canterel::transitions
