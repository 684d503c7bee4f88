#pragma once

namespace canterel {

// The mouse wheel reaches the playlist from every window of the program: a filter on the
// application's events hands each wheel turn to UserList::WheelMoved and lets it go on.
void HookWheel();
// Removes the filter; nothing happens when it was never installed.
void UnhookWheel();

} // namespace canterel
