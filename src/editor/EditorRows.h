#pragma once

#include "lyrics/LyricsModel.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace canterel {

// One row of the editor's syllable list as it is shown: the syllable, its time text, the line
// break marker and the line's text.
struct EditorRow {
    QString Text;
    QString TimeText;
    bool Break = false; // shown as "break": the line ends after this syllable
    QString LineText;

    bool operator==(const EditorRow&) const = default;
};

// The rows of the editor's list over its working list: row r (from 0) shows entry r + 1, made
// when the list asks for it. The rows hold no copy of the syllables (a song of two million of
// them would hold three), only one flag a row: a row made in the editor and not timed since shows
// its time as "0", as typed, not as a clock time.
class EditorRows : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ItemColumn, TimeColumn, BreakColumn, LineColumn, LineNoColumn, ColumnCount };

    // The rows of `list`, which they show and change.
    explicit EditorRows(SyllableArray& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int count() const { return list_.UpperBound(); }
    bool empty() const { return !list_.HasItems(); }
    // Row `row` as the list shows it.
    EditorRow at(int row) const;
    // The entry row `row` stands for.
    const Syllable& entry(int row) const { return list_[row + 1]; }
    // The row shows the "0" of a row not yet timed.
    bool untimed(int row) const;

    // One entry changed, its row with it.
    void setText(int row, const QString& text);
    // `alike`, a copy of the list (the player's lyrics), gets the same entry.
    void setTime(int row, double seconds, SyllableArray* alike = nullptr);
    void setBreak(int row, bool isBreak);

    // The list was given its entries elsewhere (read from a file, copied from the player): every
    // row is shown again, each with its entry's time.
    void Refresh();
    // The list becomes `list`.
    void Assign(SyllableArray list);
    // A row before `row` (after the last for count()); `untimed` shows its time as "0".
    void Insert(int row, Syllable entry, bool untimed);
    // Rows after the last, untimed.
    void Append(std::vector<Syllable> entries);

    // Removes the rows flagged in `selected` (one flag per row). The break of a removed line end
    // moves to the nearest kept row above it; a removed first row's break is lost.
    void DeleteLines(const std::vector<bool>& selected);

    // The list as its rows read: every time to the precision its text shows (milliseconds for a
    // captured time), the lines' texts joined again, an unfinished line's texts empty.
    void Settle();

    // Every completed line's entries get the line's joined text.
    void GiveLineTexts();

private:
    QString timeText(int row) const;
    void entryChanged(int row, int column);
    // One flag a row again when the list changed without them.
    void matchFlags();

    SyllableArray& list_;
    std::vector<bool> untimed_;
};

} // namespace canterel
