#pragma once

// The add's test hold: the add's turn `at` (counted over every add of the run) waits, the window
// answering, until a writer has come and gone or the end is asked (CANTEREL_HOLD_ADD).
#include "support/ProgramHold.h"

namespace canterel::test {

class AddHold : public ProgramHold {
public:
    AddHold(const QString& pipe, qint64 at) : ProgramHold(pipe, "CANTEREL_HOLD_ADD", at) {}
};

} // namespace canterel::test
