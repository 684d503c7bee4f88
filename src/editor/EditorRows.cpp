#include "editor/EditorRows.h"

#include "core/TimeHelpers.h"
#include "lyrics/EditorTime.h"
#include "lyrics/LineTexts.h"

namespace canterel {
namespace {

const QString BreakMarker = QStringLiteral("break");

} // namespace

int EditorRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int EditorRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EditorRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const EditorRow& row = at(index.row());
    switch (index.column()) {
    case ItemColumn: return row.Text;
    case TimeColumn: return row.TimeText;
    case BreakColumn: return row.Break ? BreakMarker : QString();
    case LineColumn: return row.LineText;
    default: return QString();
    }
}

QVariant EditorRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headers[ColumnCount] = {"Item", "Time", "Break", "Line", "LineNo"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headers[section]) : QVariant();
}

void EditorRows::rowChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void EditorRows::setText(int row, const QString& text) {
    rows_.at(static_cast<size_t>(row)).Text = text;
    rowChanged(row, ItemColumn);
}

void EditorRows::setTimeText(int row, const QString& text) {
    rows_.at(static_cast<size_t>(row)).TimeText = text;
    rowChanged(row, TimeColumn);
}

void EditorRows::setBreak(int row, bool isBreak) {
    rows_.at(static_cast<size_t>(row)).Break = isBreak;
    rowChanged(row, BreakColumn);
}

EditorRow EditorRows::RowOf(const Syllable& syllable) {
    return {syllable.Text, FormatTimeMs(syllable.Time), syllable.LineEnd, syllable.LineText};
}

void EditorRows::Fill(const SyllableArray& syllables) {
    std::vector<EditorRow> rows;
    rows.reserve(static_cast<size_t>(syllables.UpperBound()));
    // Rows of one time share its text: untimed lyrics would otherwise hold a copy each.
    QString timeText;
    for (int i = 1; i <= syllables.UpperBound(); ++i) {
        const Syllable& s = syllables[i];
        if (timeText.isNull() || s.Time != syllables[i - 1].Time) timeText = FormatTimeMs(s.Time);
        rows.push_back(EditorRow{s.Text, timeText, s.LineEnd, s.LineText});
    }
    Assign(std::move(rows));
}

void EditorRows::Assign(std::vector<EditorRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void EditorRows::Clear() {
    Assign({});
}

void EditorRows::Insert(int row, EditorRow item) {
    row = qBound(0, row, count());
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(item));
    endInsertRows();
}

void EditorRows::Append(std::vector<EditorRow> items) {
    if (items.empty()) return;
    beginInsertRows({}, count(), count() + static_cast<int>(items.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    endInsertRows();
}

void EditorRows::DeleteLines(const std::vector<bool>& selected) {
    std::vector<EditorRow> kept;
    kept.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool remove = i < selected.size() && selected[i];
        if (!remove) {
            kept.push_back(std::move(rows_[i]));
        } else if (rows_[i].Break && !kept.empty()) {
            kept.back().Break = true;
        }
    }
    Assign(std::move(kept));
}

SyllableArray EditorRows::ToSyllables(const Syllable& placeholder) const {
    SyllableArray syllables;
    std::vector<Syllable>& all = syllables.Elements();
    all.reserve(rows_.size() + 1);
    all[0] = placeholder;
    for (const EditorRow& row : rows_)
        all.push_back(Syllable{QString(), row.Text, ParseEditorTime(row.TimeText), row.Break});
    GiveLineTexts(syllables);
    return syllables;
}

void EditorRows::ShowLineTexts(const SyllableArray& syllables) {
    int lastBreak = -1;
    for (int r = count() - 1; r >= 0; --r)
        if (rows_[static_cast<size_t>(r)].Break) {
            lastBreak = r;
            break;
        }
    for (int r = 0; r <= lastBreak && r + 1 <= syllables.UpperBound(); ++r)
        rows_[static_cast<size_t>(r)].LineText = syllables[r + 1].LineText;
    if (lastBreak >= 0) emit dataChanged(index(0, LineColumn), index(lastBreak, LineColumn));
}

} // namespace canterel
