#include "display/TransitionRunner.h"

#include <algorithm>

namespace canterel {

TransitionRunner::TransitionRunner(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TransitionRunner::RunFrame);
}

void TransitionRunner::Play(Transition transition, std::function<void()> show, int frameInterval) {
    Cancel();
    transition_ = std::move(transition);
    show_ = std::move(show);
    frameInterval_ = frameInterval;
    frames_ = 0;
    running_ = true;
    timer_.start(0);
}

void TransitionRunner::Cancel() {
    timer_.stop();
    Release();
}

void TransitionRunner::Release() {
    running_ = false;
    if (transition_.stage)
        scratch_ = {std::move(transition_.stage->From), std::move(transition_.stage->Work)};
    transition_ = {};
    show_ = nullptr;
}

void TransitionRunner::RunFrame() {
    if (!running_) return;
    TransitionFrame frame{false, false, 0};
    if (transition_.plan) {
        frame = transition_.plan();
        ++frames_;
    }
    if (frame.show && show_) show_();
    if (!running_) return; // the frame's presentation cancelled it
    if (!frame.more) {
        Release();
        emit Finished();
        return;
    }
    timer_.start(frame.pauseMs > 0 ? frame.pauseMs : std::max(frameInterval_, 0));
}

} // namespace canterel
