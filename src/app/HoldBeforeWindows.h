#pragma once

namespace canterel {

// For the tests of an end at a given moment of the start: with CANTEREL_HOLD_BEFORE_WINDOWS
// naming a named pipe, the start waits here, its end signals taken and no window made, until a
// writer has opened the pipe and closed it again, or an end signal comes, which ends the wait at
// once. The variable comes from the user's environment: anything but a named pipe (a file, a
// device, a folder, a name that is not there) is passed over at once, unopened.
void HoldBeforeWindowsForTests();

} // namespace canterel
