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

// The rows of the editor's list. Row r (from 0) stands for entry r + 1 of the editor's working
// list; the editor keeps the two in step (ToSyllables rebuilds the list from the rows).
class EditorRows : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ItemColumn, TimeColumn, BreakColumn, LineColumn, LineNoColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int count() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const EditorRow& at(int row) const { return rows_.at(static_cast<size_t>(row)); }
    const std::vector<EditorRow>& rows() const { return rows_; }

    void setText(int row, const QString& text);
    void setTimeText(int row, const QString& text);
    void setBreak(int row, bool isBreak);

    // The rows of syllables 1..n, as the list shows them (times as minutes:seconds,millis).
    void Fill(const SyllableArray& syllables);
    void Assign(std::vector<EditorRow> rows);
    void Clear();
    void Insert(int row, EditorRow item);
    void Append(std::vector<EditorRow> items);

    // Removes the rows flagged in `selected` (one flag per row). The break of a removed line end
    // moves to the nearest kept row above it; a removed first row's break is lost.
    void DeleteLines(const std::vector<bool>& selected);

    // The working list the rows describe: `placeholder` as entry 0, then one entry per row with
    // its text, the time its time text reads as and its break; every completed line gets its
    // joined text.
    SyllableArray ToSyllables(const Syllable& placeholder = {}) const;

    // Shows each syllable's line text in the line column (the rows of completed lines).
    void ShowLineTexts(const SyllableArray& syllables);

    // The row the way the list writes a syllable.
    static EditorRow RowOf(const Syllable& syllable);

private:
    void rowChanged(int row, int column);

    std::vector<EditorRow> rows_;
};

} // namespace canterel
