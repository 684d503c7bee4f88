#pragma once

#include "playlist/FlatListRows.h"

#include <vector>

namespace canterel {

// The playlist's rows while a list file is read aside, as the host changes them: the rows there
// when the read began are the ones its rows replace; the rows the host adds meanwhile (Add, a
// dropped file) stay, behind the read's, in the order the host left them, as if the read had
// ended first. Followed through every removal and reordering (the list's RowsMoved).
class RowsDuringRead {
public:
    // A read begins while the list holds `rows` rows.
    void Begin(int rows);
    // The read has come in, or was given up: nothing is followed.
    void End();
    bool Active() const { return active_; }
    // The rows moved or removed: new row map[i] is old row i, -1 when it went.
    void Follow(const RowMap& map);
    // The rows of a list of `count` rows that the host added since the read began, in order.
    std::vector<int> Added(int count) const;
    // This read as it goes on once another read's `read` rows have replaced the list, the rows
    // `kept` (as numbered before) following them: those rows stand for the ones there when this
    // read began (it replaces them in turn), the kept ones are what they were.
    RowsDuringRead Refilled(int read, const std::vector<int>& kept) const;

private:
    std::vector<char> before_; // by row: there when the read began
    bool active_ = false;
};

} // namespace canterel
