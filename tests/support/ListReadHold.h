#pragma once

// The test holds of a list's reading: the reading waits once it has read a given number of entries
// (CANTEREL_HOLD_LIST_READ), or the window's thread once a list is in (CANTEREL_HOLD_LIST_IN), for
// the tests of that moment.
#include "support/ProgramHold.h"

namespace canterel::test {

class ListReadHold : public ProgramHold {
public:
    ListReadHold(const QString& pipe, qint64 at) : ProgramHold(pipe, "CANTEREL_HOLD_LIST_READ", at) {}
};

// Every list that comes in while the pipe is there holds, until the hold lets go.
class ListInHold : public ProgramHold {
public:
    explicit ListInHold(const QString& pipe) : ProgramHold(pipe, "CANTEREL_HOLD_LIST_IN") {}
};

} // namespace canterel::test
