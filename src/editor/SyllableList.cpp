/*
 * Changes a table view's key and mouse handling so that it works as a list of rows whose current
 * row stays inside the selection. For keys, Ctrl is stripped first, then the view does the work,
 * except for a plain Home or End on the cell that is current already. Mouse events go to the view
 * first, and the current row is corrected afterwards from what the selection has become.
 */
#include "editor/SyllableList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>

namespace canterel {
bool SyllableList::MovesCurrentRow(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

QModelIndex SyllableList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    // An empty list goes to the view too, as rows - 1 would be no row.
    if ((action != MoveHome && action != MoveEnd) || rows == 0)
        return QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    return model()->index(action == MoveHome ? 0 : rows - 1,
                          current.isValid() ? current.column() : 0, rootIndex());
}

void SyllableList::keyPressEvent(QKeyEvent* event) {
    if (MovesCurrentRow(event->key()) && event->modifiers().testFlag(Qt::ControlModifier)) {
        // The copy without Ctrl runs through this same method, which cannot take this branch
        // again. The caller sees only the original event, so the accepted state is copied back to
        // it.
        QKeyEvent alone(event->type(), event->key(), event->modifiers() & ~Qt::ControlModifier,
                        event->text(), event->isAutoRepeat(), quint16(event->count()));
        keyPressEvent(&alone);
        event->setAccepted(alone.isAccepted());
        return;
    }
    const bool homeOrEnd = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    const bool alone = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const QModelIndex target =
        homeOrEnd
            ? moveCursor(event->key() == Qt::Key_Home ? MoveHome : MoveEnd, event->modifiers())
            : QModelIndex();
    // What is left below is Home or End without Shift where the target is already current, such as
    // Home on row 0.
    if (!alone || !target.isValid() || target != currentIndex())
        return QTableView::keyPressEvent(event);
    // The view's own way to the row, so that a Shift after it stretches from this row.
    command_ = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    // selectionCommand hands out command_ during this call. It has to be reset right after, or
    // later clicks and keys would select with it too.
    setCurrentIndex(target);
    command_.reset();
    scrollTo(target);
    event->accept();
}

void SyllableList::mousePressEvent(QMouseEvent* event) {
    // Noted before the view handles the press, because that moves the current index.
    pressedOn_ = currentIndex();
    QTableView::mousePressEvent(event);
    keepCurrentSelected();
}

void SyllableList::mouseReleaseEvent(QMouseEvent* event) {
    // A drag can change the selection after the press, so the check is repeated here against the
    // same starting row.
    QTableView::mouseReleaseEvent(event);
    keepCurrentSelected();
}

QItemSelectionModel::SelectionFlags SyllableList::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    return command_ ? *command_ : QTableView::selectionCommand(index, event);
}

void SyllableList::keepCurrentSelected() {
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    if (!selection || !current.isValid() || !selection->hasSelection() ||
        selection->isRowSelected(current.row(), rootIndex()))
        return;
    const int row = pressedOn_.isValid() && selection->isRowSelected(pressedOn_.row(), rootIndex())
                        ? pressedOn_.row()
                        : nearestSelectedRow(current.row());
    if (row < 0) return;
    // The view stays where it is: the row was in sight before the click as much as after it.
    const bool scroll = hasAutoScroll();
    setAutoScroll(false);
    // NoUpdate moves the current index alone; the rows the user selected stay as they are.
    selection->setCurrentIndex(model()->index(row, current.column(), rootIndex()),
                               QItemSelectionModel::NoUpdate);
    setAutoScroll(scroll);
}

// The one below wins a tie: a tap goes on downwards.
int SyllableList::nearestSelectedRow(int row) const {
    int nearest = -1;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        const int distance = std::abs(index.row() - row);
        const int best = std::abs(nearest - row);
        // Rows are compared by number, so the order of selectedRows does not matter. With 3 and 7
        // selected around row 5 both are 2 away, and 7 wins.
        if (nearest < 0 || distance < best || (distance == best && index.row() > nearest))
            nearest = index.row();
    }
    return nearest;
}

} // namespace canterel
