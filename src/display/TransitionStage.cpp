#include "display/TransitionStage.h"

namespace canterel {

void Blt(Surface& dest, const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect) {
    if (destRect.isWhole() || sourceRect.isWhole()) return;
    dest.blt(destRect, source, sourceRect);
}

void BltWhole(Surface& dest, const Surface& source) { dest.blt({}, source, {}); }

TransitionSteps ComputeSteps(int width, int height, int speed) {
    // In this order, so the values match to the last bit: W / 100, times H / 100, over 70, times
    // the speed.
    double step = double(width) / 100;
    step *= double(height) / 100;
    step /= 70;
    step *= speed;
    TransitionSteps steps;
    steps.Step = step;
    if (width > height) {
        steps.StepX = static_cast<float>(step);
        steps.StepY = static_cast<float>(step * height / width);
    } else {
        steps.StepY = static_cast<float>(step);
        steps.StepX = static_cast<float>(step * width / height);
    }
    return steps;
}

} // namespace canterel
