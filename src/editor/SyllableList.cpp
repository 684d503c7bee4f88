#include "editor/SyllableList.h"

#include <QKeyEvent>

namespace canterel {

QModelIndex SyllableList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if ((action != MoveHome && action != MoveEnd) || rows == 0)
        return QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    return model()->index(action == MoveHome ? 0 : rows - 1,
                          current.isValid() ? current.column() : 0, rootIndex());
}

void SyllableList::keyPressEvent(QKeyEvent* event) {
    const bool homeOrEnd = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    const bool alone = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const QModelIndex target =
        homeOrEnd
            ? moveCursor(event->key() == Qt::Key_Home ? MoveHome : MoveEnd, event->modifiers())
            : QModelIndex();
    if (!alone || !target.isValid() || target != currentIndex())
        return QTableView::keyPressEvent(event);
    // The view's own way to the row, so that a Shift after it stretches from this row.
    command_ = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    setCurrentIndex(target);
    command_.reset();
    scrollTo(target);
    event->accept();
}

QItemSelectionModel::SelectionFlags SyllableList::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    return command_ ? *command_ : QTableView::selectionCommand(index, event);
}

} // namespace canterel
