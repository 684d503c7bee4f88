#pragma once

namespace canterel {

// One turn of a loop that adds files to the playlist (Add, a drop, the player's Open): the window's
// events run, so that it paints the rows as they come and its buttons and menus answer. The loop
// holds an EventsMidway for its whole run and stops at the turn after an end is asked (EndAsked).
//
// For the tests of a moment of an add: with CANTEREL_HOLD_ADD naming a named pipe, the turn
// numbered CANTEREL_HOLD_ADD_AT (counted from 0 over every add of the run; the first when unset)
// waits, the window's events running, until a writer has opened the pipe and closed it again, or
// the end is asked.
void AddingTurn();

} // namespace canterel
