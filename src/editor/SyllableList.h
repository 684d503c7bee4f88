#pragma once

#include <QTableView>

namespace canterel {

// The editor's list of syllable rows. It is a list of rows, not of cells: Home and End go to the
// first and last rows in the column the user is in (a table's go to the first and last columns,
// and the view then leaves the time and the text for the marker columns). Shift with them
// stretches the selection there, as with the other keys that move it.
class SyllableList : public QTableView {
public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

} // namespace canterel
