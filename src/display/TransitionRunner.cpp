/*
 * Drives a transition from a single-shot timer that is armed again after each step. Play stores
 * the work and arms the timer; a firing then either makes the transition or draws one frame,
 * presents it and arms the next. The maker and the show callback may call Cancel, so running_ is
 * tested again after each. At the end the old picture and work surface go to scratch_ for the next
 * transition.
 */
#include "display/TransitionRunner.h"

#include "platform/gfx/ReleaseAside.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace canterel {

TransitionRunner::TransitionRunner(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TransitionRunner::RunFrame);
}

void TransitionRunner::Play(Transition transition, std::function<void()> show, int frameInterval) {
    // This call cancels and so clears transition_, which is why the new one is stored after it.
    // The timer can't fire in between, as it needs the event loop.
    Play(Maker(), std::move(show), frameInterval);
    transition_ = std::move(transition);
}

void TransitionRunner::Play(Maker make, std::function<void()> show, int frameInterval) {
    Cancel();
    make_ = std::move(make);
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

// The new picture's own copy, when the stage made one, is let go on a worker.
void TransitionRunner::Release() {
    running_ = false;
    make_ = nullptr;
    if (transition_.stage) {
        scratch_ = {std::move(transition_.stage->From), std::move(transition_.stage->Work)};
        std::vector<platform::gfx::Surface> to;
        to.push_back(std::move(transition_.stage->To));
        platform::gfx::ReleaseAside(std::move(to));
    }
    transition_ = {};
    show_ = nullptr;
}

void TransitionRunner::RunFrame() {
    if (!running_) return;
    if (make_) {
        // Moved out before the call, so that a Cancel from inside doesn't destroy the maker while
        // it runs.
        std::optional<Transition> made = std::exchange(make_, nullptr)();
        if (!running_) return; // the making cancelled it
        if (!made) {
            Release();
            emit Finished();
            return;
        }
        transition_ = std::move(*made);
        timer_.start(0);
        return;
    }
    TransitionFrame frame{false, false, 0};
    if (transition_.plan) {
        frame = transition_.plan();
        ++frames_;
    }
    if (frame.show && show_) show_();
    if (!running_) return; // the frame's presentation cancelled it
    if (!frame.more) {
        // Released before the signal, so a slot can already take the scratch and call Play.
        Release();
        emit Finished();
        return;
    }
    // A pause of 24 wins over an interval of 10; a pause of 0 gives way to it.
    timer_.start(frame.pauseMs > 0 ? frame.pauseMs : std::max(frameInterval_, 0));
}

} // namespace canterel
