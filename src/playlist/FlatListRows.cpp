/*
 * Holds the playlist's rows beside a parallel vector of selection flags, with the cursor, playing
 * row and anchor kept as plain indexes. Rows and flags must stay equally long, so code that adds,
 * drops or swaps rows does the same to the flags. Sorting and shuffling build an order list (new
 * place to old row) and hand it to reorder, while the one-step moves swap neighbours through
 * exchange. Either way inverse turns the order into the old-to-new map the caller gets back, and
 * follow carries an index through such a map.
 */
#include "playlist/FlatListRows.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace canterel {

void FlatListRows::selectAll(bool on) {
    std::fill(selected_.begin(), selected_.end(), on ? 1 : 0);
}

void FlatListRows::invertSelection() {
    for (char& flag : selected_)
        flag = flag ? 0 : 1;
}

int FlatListRows::firstSelected() const {
    const auto found = std::find(selected_.begin(), selected_.end(), 1);
    return found == selected_.end() ? -1 : static_cast<int>(found - selected_.begin());
}

// An index outside the rows is stored as given and just skips the selecting; other rows' flags
// stay as they are.
void FlatListRows::setCursor(int index) {
    cursor_ = index;
    if (index >= 0 && index < count()) setSelected(index, true);
}

void FlatListRows::append(FlatListItem item) {
    rows_.push_back(std::move(item));
    selected_.push_back(0);
}

void FlatListRows::append(std::vector<FlatListItem> items) {
    if (rows_.empty()) {
        rows_ = std::move(items);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(items.begin()),
                     std::make_move_iterator(items.end()));
    }
    // Growing with 0 adds flags for the new rows and leaves the existing selection alone.
    selected_.resize(rows_.size(), 0);
}

void FlatListRows::clear() {
    rows_.clear();
    selected_.clear();
    cursor_ = -1;
    playing_ = -1;
    anchor_ = 0;
}

// With rows A, B, C, D and B selected the map is 0, -1, 1, 2, so a playing row 3 becomes 2; a
// playing row that is itself removed becomes -1.
RowMap FlatListRows::removeSelected() {
    RowMap map(count(), -1);
    std::vector<FlatListItem> kept;
    for (int i = 0; i < count(); ++i) {
        if (selected(i)) continue;
        map[i] = static_cast<int>(kept.size());
        kept.push_back(std::move(rows_[static_cast<size_t>(i)]));
    }
    playing_ = follow(map, playing_);
    rows_ = std::move(kept);
    selected_.assign(rows_.size(), 0);
    cursor_ = -1;
    anchor_ = 0;
    return map;
}

RowMap FlatListRows::sortByText(bool ascending) {
    std::vector<int> order(static_cast<size_t>(count()));
    std::iota(order.begin(), order.end(), 0);
    // QString's operator< compares UTF-16 code units: case-sensitive, no locale, so "b" sorts
    // after "Z". A stable sort leaves equal texts where they were, as an exchange sort does.
    std::stable_sort(order.begin(), order.end(), [this, ascending](int a, int b) {
        const QString& left = row(a).ItemText;
        const QString& right = row(b).ItemText;
        // Descending swaps the operands instead of negating the result, since the comparison must
        // be false for equal texts.
        return ascending ? left < right : right < left;
    });
    return reorder(order);
}

RowMap FlatListRows::shuffle(const RandomSource& random) {
    std::vector<int> order(static_cast<size_t>(count()));
    std::iota(order.begin(), order.end(), 0);
    // random(i + 1) may return i itself, leaving that place as it is; a result outside 0 to i
    // would index past the part still to be drawn.
    for (int i = count() - 1; i > 0; --i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random(i + 1))]);
    return reorder(order);
}

RowMap FlatListRows::moveSelectedDown() {
    if (count() == 0 || selected(count() - 1)) return {};
    std::vector<int> order(static_cast<size_t>(count()));
    std::iota(order.begin(), order.end(), 0);
    bool moved = false;
    // Going from the bottom up moves each selected row once; from the top down, the same row would
    // be met again and carried to the end. With A, B, C and the first two selected, order becomes
    // 2, 0, 1 and the map 1, 2, 0.
    for (int i = count() - 2; i >= 0; --i) {
        if (!selected(i)) continue;
        exchange(i, i + 1, order);
        moved = true;
    }
    return moved ? inverse(order) : RowMap();
}

RowMap FlatListRows::moveSelectedUp() {
    if (count() == 0 || selected(0)) return {};
    std::vector<int> order(static_cast<size_t>(count()));
    std::iota(order.begin(), order.end(), 0);
    bool moved = false;
    for (int i = 1; i < count(); ++i) {
        if (!selected(i)) continue;
        exchange(i - 1, i, order);
        if (i == cursor_) cursor_ = i - 1;
        moved = true;
    }
    return moved ? inverse(order) : RowMap();
}

void FlatListRows::exchange(int a, int b, std::vector<int>& order) {
    const auto first = static_cast<size_t>(a);
    const auto second = static_cast<size_t>(b);
    std::swap(rows_[first], rows_[second]);
    std::swap(selected_[first], selected_[second]);
    std::swap(order[first], order[second]);
    // The second test must be an else, or a playing row just moved from a to b would be moved
    // straight back.
    if (playing_ == a)
        playing_ = b;
    else if (playing_ == b)
        playing_ = a;
}

// The order must name each old row exactly once, because rows are moved out of their old places.
RowMap FlatListRows::reorder(const std::vector<int>& order) {
    std::vector<FlatListItem> rows(order.size());
    std::vector<char> flags(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto old = static_cast<size_t>(order[i]);
        rows[i] = std::move(rows_[old]);
        flags[i] = selected_[old];
    }
    rows_ = std::move(rows);
    selected_ = std::move(flags);
    const RowMap map = inverse(order);
    cursor_ = follow(map, cursor_);
    playing_ = follow(map, playing_);
    return map;
}

RowMap FlatListRows::inverse(const std::vector<int>& order) {
    RowMap map(static_cast<qsizetype>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        map[order[i]] = static_cast<int>(i);
    return map;
}

int FlatListRows::follow(const RowMap& map, int index) {
    return index >= 0 && index < map.size() ? map[index] : index;
}

} // namespace canterel
