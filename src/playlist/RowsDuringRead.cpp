/*
 * Marks each row as there before the read or not, and carries the marks through every move, so
 * that Added can list the newcomers in their present order. Follow must see each map in turn,
 * since the marks are numbered by current row. Outside a read, nothing is tracked.
 */
#include "playlist/RowsDuringRead.h"

#include <algorithm>

namespace canterel {

void RowsDuringRead::Begin(int rows) {
    before_.assign(size_t(std::max(rows, 0)), 1);
    active_ = true;
}

void RowsDuringRead::End() {
    before_.clear();
    active_ = false;
}

void RowsDuringRead::Follow(const RowMap& map) {
    if (!active_) return;
    // Rows appended since the last move are not in `before_`: they were added.
    const auto kept = std::count_if(map.cbegin(), map.cend(), [](int row) { return row >= 0; });
    std::vector<char> moved(size_t(kept), 0);
    // Marks {1, 1} with map {1, -1, 0} become {0, 1}: old row 2 has no mark, so it counts as
    // added.
    for (qsizetype old = 0; old < map.size(); ++old) {
        const int row = map[old];
        if (row >= 0 && size_t(row) < moved.size() && size_t(old) < before_.size())
            moved[size_t(row)] = before_[size_t(old)];
    }
    before_ = std::move(moved);
}

std::vector<int> RowsDuringRead::Added(int count) const {
    std::vector<int> added;
    if (!active_) return added;
    for (int row = 0; row < count; ++row)
        if (size_t(row) >= before_.size() || !before_[size_t(row)]) added.push_back(row);
    return added;
}

RowsDuringRead RowsDuringRead::Refilled(int read, const std::vector<int>& kept) const {
    RowsDuringRead after;
    if (!active_) return after;
    after.Begin(read);
    for (const int row : kept)
        after.before_.push_back(size_t(row) < before_.size() ? before_[size_t(row)] : 0);
    return after;
}

} // namespace canterel
