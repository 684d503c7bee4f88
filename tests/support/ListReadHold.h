#pragma once

// The test hold of a list's reading (CANTEREL_HOLD_LIST_READ): the reading waits once it has read
// a given number of entries, for the tests of that moment.
#include "support/ProgramHold.h"

namespace canterel::test {

class ListReadHold : public ProgramHold {
public:
    ListReadHold(const QString& pipe, qint64 at) : ProgramHold(pipe, "CANTEREL_HOLD_LIST_READ", at) {}
};

} // namespace canterel::test
