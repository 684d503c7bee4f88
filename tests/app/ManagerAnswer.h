#pragma once

#include <QString>
#include <chrono>

namespace canterel::test {

// Asks the window manager of the X server `display` (":N") for the frame it would give a window
// (_NET_REQUEST_FRAME_EXTENTS) and waits for its answer, at most `limit`; whether it came. The
// manager handles its events in turn, so by its answer it has handled every event the server sent
// it before the request, and the server has done what it asked meanwhile.
bool ManagerAnswers(const QString& display, std::chrono::milliseconds limit);

} // namespace canterel::test
