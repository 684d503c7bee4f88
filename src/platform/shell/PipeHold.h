#pragma once

#include <QByteArray>
#include <functional>

namespace canterel::platform {

// For the tests that bring a given moment of the program: with `path` naming a named pipe, waits
// until a writer has opened the pipe and closed it again, or until `ended` holds (asked every
// tenth of a second and when a signal interrupts the wait). Anything but a named pipe (a file, a
// device, a folder, a name that is not there, the empty name) is passed over at once, unopened:
// the name comes from the user's environment.
void HoldOnPipe(const QByteArray& path, const std::function<bool()>& ended);

} // namespace canterel::platform
