#pragma once

#include <QTableView>
#include <optional>

namespace canterel {

// The editor's list of syllable rows. It is a list of rows, not of cells: Home and End go to the
// first and last rows in the column the user is in (a table's go to the first and last columns,
// and the view then leaves the time and the text for the marker columns). Home and End leave
// that row the only one selected, also when it is the current row already (the view changes no
// selection for a key that does not move the current row); Shift with them stretches the
// selection there, as with the other keys that move it. The list does not search its rows for
// typed text, which would move the selection the host made (an input method's text comes here
// past the editor's keys).
class SyllableList : public QTableView {
public:
    using QTableView::QTableView;

    void keyboardSearch(const QString&) override {}

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    // The selection the next command makes, set while Home or End selects the current row alone.
    std::optional<QItemSelectionModel::SelectionFlags> command_;
};

} // namespace canterel
