#pragma once

namespace canterel {

// For the tests of a moment of a walk over the playlist's rows: with CANTEREL_HOLD_WALK naming a
// named pipe, the row numbered CANTEREL_HOLD_WALK_AT (counted from 0 over every walk of the run;
// the first when unset) waits before it is looked at, the window's events running, until a writer
// has opened the pipe and closed it again, or the end is asked.
void WalkTurnHold();

} // namespace canterel
