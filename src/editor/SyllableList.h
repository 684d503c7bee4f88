#pragma once

#include <QPersistentModelIndex>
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
//
// The current row is the one the editor's tools act on, so while any row is selected it is one of
// them. Ctrl with a key that moves it does what the key does alone: the view would move it past
// the selection. A click or a drag that leaves it out of the selection (Ctrl taking rows out, Ctrl
// or Shift with the right button, which move it alone) puts it back on the row it was on, or, that
// row taken out too, on the nearest selected row.
class SyllableList : public QTableView {
public:
    using QTableView::QTableView;

    // The keys that move the current row.
    static bool MovesCurrentRow(int key);

    void keyboardSearch(const QString&) override {}

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void keepCurrentSelected();
    int nearestSelectedRow(int row) const;

    // The selection the next command makes, set while Home or End selects the current row alone.
    std::optional<QItemSelectionModel::SelectionFlags> command_;
    // The current row when the button went down.
    QPersistentModelIndex pressedOn_;
};

} // namespace canterel
