#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace canterel {

// One playlist row: what it shows and the media file it stands for.
struct FlatListItem {
    QString ItemText; // display text, normally "artist - title" or the file's name
    QString ItemTime; // time text, shown as given ("3:05", "03:05")
    QString ItemPath; // full path of the media file
    bool ToLookUp = false; // its text and time are still to be read from its file's tags

    bool operator==(const FlatListItem&) const = default;
};

// Where every row went in a reordering: the new row of old row i, -1 when it was removed. Hosts
// keep their own row numbers (the open song's row) in step with it.
using RowMap = QList<int>;

// A uniform whole number from 0 to bound - 1; the random order draws from it.
using RandomSource = std::function<int(int bound)>;

// The playlist's rows with their selection flags, the cursor row and the playing row. Rows are
// indexed from 0; the cursor and the playing row follow their entries through every reordering.
class FlatListRows {
public:
    int count() const { return static_cast<int>(rows_.size()); }
    const FlatListItem& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    FlatListItem& row(int index) { return rows_[static_cast<size_t>(index)]; }

    bool selected(int index) const { return selected_[static_cast<size_t>(index)] != 0; }
    void setSelected(int index, bool on) { selected_[static_cast<size_t>(index)] = on ? 1 : 0; }
    void selectAll(bool on);
    void invertSelection();
    // The first selected row from the top, -1 when none is.
    int firstSelected() const;

    // The cursor row (-1 for none); setting a row also selects it.
    int cursor() const { return cursor_; }
    void setCursor(int index);
    // The row drawn as playing, -1 for none.
    int playing() const { return playing_; }
    void setPlaying(int index) { playing_ = index; }
    // The row a Shift range starts from.
    int anchor() const { return anchor_; }
    void setAnchor(int index) { anchor_ = index; }

    void append(FlatListItem item);
    // Appends the rows in their order, unselected.
    void append(std::vector<FlatListItem> items);
    // No rows, no cursor, nothing playing, the anchor at 0.
    void clear();

    // Drops the selected rows; the kept rows are unselected, the cursor and anchor reset.
    RowMap removeSelected();
    // Orders the rows by their text, by character codes; equal texts keep their order.
    RowMap sortByText(bool ascending);
    // A uniformly random order (Fisher-Yates) drawn from `random`.
    RowMap shuffle(const RandomSource& random);
    // Moves every selected row one place down (up); empty when nothing could move.
    RowMap moveSelectedDown();
    RowMap moveSelectedUp();

private:
    // Puts the rows in the order `order` (new row i is old row order[i]) and follows the cursor
    // and the playing row.
    RowMap reorder(const std::vector<int>& order);
    static RowMap inverse(const std::vector<int>& order);
    static int follow(const RowMap& map, int index);
    // Exchanges two rows with their flags; the playing row goes with its entry.
    void exchange(int a, int b, std::vector<int>& order);

    std::vector<FlatListItem> rows_;
    std::vector<char> selected_;
    int cursor_ = -1;
    int playing_ = -1;
    int anchor_ = 0;
};

} // namespace canterel
