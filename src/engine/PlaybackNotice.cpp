/*
 * Keeps one pointer to the windows, which it never deletes; while that is null, callers get a
 * shared do-nothing object.
 */
#include "engine/PlaybackNotice.h"

namespace canterel {

namespace {

PlaybackNotice*& windowsInPlace() {
    static PlaybackNotice* windows = nullptr;
    return windows;
}

} // namespace

void PutPlaybackWindows(PlaybackNotice* windows) {
    windowsInPlace() = windows;
}

void TakeAwayPlaybackWindows(PlaybackNotice* windows) {
    // An owner leaving late must not remove its successor.
    if (windowsInPlace() == windows) windowsInPlace() = nullptr;
}

PlaybackNotice& PlaybackWindows() {
    static PlaybackNotice nobody;
    PlaybackNotice* windows = windowsInPlace();
    return windows ? *windows : nobody;
}

} // namespace canterel
