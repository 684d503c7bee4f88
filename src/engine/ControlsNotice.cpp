/*
 * Holds one pointer to the controls window and forwards notices through it, dropping them while it
 * is null.
 */
#include "engine/ControlsNotice.h"

namespace canterel {

namespace {

ControlsNotice*& controlsWindow() {
    static ControlsNotice* window = nullptr;
    return window;
}

} // namespace

void PutControlsWindow(ControlsNotice* window) {
    controlsWindow() = window;
}

void TakeAwayControlsWindow(ControlsNotice* window) {
    // A window that goes after another was put in place must not unseat its successor.
    if (controlsWindow() == window) controlsWindow() = nullptr;
}

void TellControlsWindow(void (ControlsNotice::*notice)()) {
    if (ControlsNotice* window = controlsWindow()) (window->*notice)();
}

} // namespace canterel
