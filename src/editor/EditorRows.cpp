/*
 * Presents the editor's working list of syllables as a Qt table and carries row edits through to
 * it. Rows count from 0 and list entries from 1, so row r is entry r + 1, and element 0 of the
 * underlying vector is never a row. Beside the list runs a vector of flags for rows that have no
 * time yet, which must keep step with every insertion and removal. Edits change the list at once
 * and notify the view; Settle then rounds the times and renews the line texts once a batch of
 * edits is done.
 */
#include "editor/EditorRows.h"

#include "core/TimeHelpers.h"
#include "lyrics/EditorTime.h"
#include "lyrics/LineTexts.h"
#include "lyrics/WidestLine.h"

#include <cmath>

namespace canterel {
namespace {

const QString BreakMarker = QStringLiteral("break");
const QString UntimedText = QStringLiteral("0");

// The seconds a row's time text reads as.
double shownTime(double seconds) {
    // Formatting and parsing back drops whatever precision the time text cannot show.
    return ParseEditorTime(FormatTimeMs(seconds));
}

} // namespace

EditorRows::EditorRows(SyllableArray& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

// A valid parent is a cell, and cells of a table have no children.
int EditorRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int EditorRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EditorRows::data(const QModelIndex& index, int role) const {
    // The list may have changed a moment before the view is told.
    if (!index.isValid() || index.row() >= count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const Syllable& s = entry(index.row());
    // A text is shown as far as a line is ever measured: the rest lies beyond any column, and
    // the view lays out every character it is given at each paint.
    const auto shown = [role](const QString& text) {
        // Only the display is shortened; the edit role gets the full text, so nothing is lost to a
        // reader of the value.
        return role == Qt::DisplayRole ? MeasuredPart(text) : text;
    };
    switch (index.column()) {
    case ItemColumn: return shown(s.Text);
    case TimeColumn: return timeText(index.row());
    case BreakColumn: return s.LineEnd ? BreakMarker : QString();
    case LineColumn: return shown(s.LineText);
    default: return QString();
    }
}

QVariant EditorRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headers[ColumnCount] = {"Item", "Time", "Break", "Line", "LineNo"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headers[section]) : QVariant();
}

EditorRow EditorRows::at(int row) const {
    const Syllable& s = entry(row);
    return {s.Text, timeText(row), s.LineEnd, s.LineText};
}

// A row past the end of the flags counts as timed, so the list may have grown before the flags are
// matched to it.
bool EditorRows::untimed(int row) const {
    return row >= 0 && size_t(row) < untimed_.size() && untimed_[size_t(row)];
}

QString EditorRows::timeText(int row) const {
    return untimed(row) ? UntimedText : FormatTimeMs(entry(row).Time);
}

void EditorRows::entryChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

// Brings the flags to the list's length after a change made outside this class; rows gained that
// way count as timed. Insert, Append and DeleteLines need this first, as they address flags by
// row.
void EditorRows::matchFlags() {
    untimed_.resize(size_t(count()), false);
}

// Leaves the line texts as they are; the caller renews them with GiveLineTexts.
void EditorRows::setText(int row, const QString& text) {
    list_.Writable(row + 1).Text = text;
    entryChanged(row, ItemColumn);
}

void EditorRows::setTime(int row, double seconds, SyllableArray* alike) {
    if (alike) {
        Syllable timed = entry(row);
        timed.Time = seconds;
        list_.SetBoth(*alike, row + 1, timed);
    } else {
        list_.Writable(row + 1).Time = seconds;
    }
    // Any time set here ends the untimed state, even 0, which is then shown as a formatted time
    // and not as the bare "0".
    if (untimed(row)) untimed_[size_t(row)] = false;
    entryChanged(row, TimeColumn);
}

void EditorRows::setBreak(int row, bool isBreak) {
    list_.Writable(row + 1).LineEnd = isBreak;
    entryChanged(row, BreakColumn);
}

// For a list that was refilled from outside. The flags are all cleared, so a row that was untimed
// now shows its stored time.
void EditorRows::Refresh() {
    beginResetModel();
    untimed_.assign(size_t(count()), false);
    endResetModel();
}

void EditorRows::Assign(SyllableArray list) {
    beginResetModel();
    list_ = std::move(list);
    untimed_.assign(size_t(count()), false);
    endResetModel();
}

void EditorRows::Insert(int row, Syllable entry, bool untimed) {
    matchFlags();
    // Clamped before beginInsertRows, which must be told the real position; a row equal to count()
    // appends.
    row = qBound(0, row, count());
    beginInsertRows({}, row, row);
    list_.Insert(row + 1, std::move(entry));
    untimed_.insert(untimed_.begin() + row, untimed);
    endInsertRows();
}

void EditorRows::Append(std::vector<Syllable> entries) {
    // Without this, beginInsertRows would be given a last row before the first.
    if (entries.empty()) return;
    matchFlags();
    beginInsertRows({}, count(), count() + static_cast<int>(entries.size()) - 1);
    std::vector<Syllable>& all = list_.WritableElements();
    all.insert(all.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    // Appended rows are untimed whatever their Time holds. With 3 rows and 2 entries, rows 3 and 4
    // are added and flagged.
    untimed_.resize(untimed_.size() + entries.size(), true);
    endInsertRows();
}

// Removes the selected rows in one pass; rows beyond the end of `selected` are kept. The break of
// a removed row passes to the last kept row before it, so two lines do not run together: of A, B
// with a break, and C, removing B leaves A with the break, then C.
void EditorRows::DeleteLines(const std::vector<bool>& selected) {
    beginResetModel();
    matchFlags();
    // In place: the kept rows move up over the removed ones.
    std::vector<Syllable>& all = list_.WritableElements();
    size_t kept = 0;
    for (size_t row = 0; row + 1 < all.size(); ++row) {
        const bool remove = row < selected.size() && selected[row];
        if (!remove) {
            // Until the first removal a row already stands in its place, and moving an entry onto
            // itself could empty its texts.
            if (kept != row) {
                all[kept + 1] = std::move(all[row + 1]);
                untimed_[kept] = untimed_[row];
            }
            // From here all[kept] is the last kept row, since row kept - 1 is entry kept.
            ++kept;
        } else if (all[row + 1].LineEnd && kept > 0) {
            all[kept].LineEnd = true;
        }
    }
    // One more than the rows kept, for the unused element 0.
    all.resize(kept + 1);
    untimed_.resize(kept);
    endResetModel();
}

// Makes the stored times equal to what the rows show, then renews the line texts. Only entries
// that differ are written.
void EditorRows::Settle() {
    // Rows of one time, as untimed lyrics are, read their text once.
    double lastTime = NAN;
    double lastShown = 0;
    int lastEnd = 0;
    for (int i = 1; i <= list_.UpperBound(); ++i) {
        const double time = list_[i].Time;
        // NAN equals nothing, so the first row always computes its shown time.
        if (!(time == lastTime)) {
            lastTime = time;
            lastShown = shownTime(time);
        }
        if (!(lastShown == time)) list_.Writable(i).Time = lastShown;
        if (list_[i].LineEnd) lastEnd = i;
    }
    // Rows after the last break belong to no finished line, so old line texts are cleared: with
    // breaks at entries 3 and 6 of 8, entries 7 and 8. With no break, every entry is cleared.
    for (int i = lastEnd + 1; i <= list_.UpperBound(); ++i)
        if (!list_[i].LineText.isEmpty()) list_.Writable(i).LineText.clear();
    GiveLineTexts();
    if (!empty()) emit dataChanged(index(0, 0), index(count() - 1, ColumnCount - 1));
}

void EditorRows::GiveLineTexts() {
    // The qualifier is needed: the member of the same name hides the free function.
    canterel::GiveLineTexts(list_);
    // An empty list has no last row; index(-1, ...) would be invalid.
    if (!empty()) emit dataChanged(index(0, LineColumn), index(count() - 1, LineColumn));
}

} // namespace canterel
