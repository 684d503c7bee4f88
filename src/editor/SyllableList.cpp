#include "editor/SyllableList.h"

namespace canterel {

QModelIndex SyllableList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if ((action != MoveHome && action != MoveEnd) || rows == 0)
        return QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    return model()->index(action == MoveHome ? 0 : rows - 1,
                          current.isValid() ? current.column() : 0, rootIndex());
}

} // namespace canterel
