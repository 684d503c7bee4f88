// Presses and keys on the list: selection flags, the cursor row, the anchor and the playing row.
#include "playlist/FlatList.h"

#include "playlist/ListSurface.h"

#include <QKeyEvent>

namespace canterel {

namespace {
constexpr int LeftButton = 1;
// Press compares the modifiers as a whole, so Shift and Ctrl together (3) match neither case and
// merely toggle the row.
constexpr int ShiftKey = 1;
constexpr int CtrlKey = 2;
constexpr int KeyEnter = 13;
constexpr int KeyUp = 38;
constexpr int KeyDown = 40;
constexpr int KeyDelete = 46;

// Qt's keys as the key codes the list acts on.
int KeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Down: return KeyDown;
    case Qt::Key_Delete: return KeyDelete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    default: return 0;
    }
}
} // namespace

// The row under y, -1 for the two top pixel lines, below the last whole row, and below the
// last row of a short list.
int FlatList::rowAt(double y) const {
    // With a row height of 16 the first row takes y 2 to 17 and the second 18 to 33.
    for (int k = 0; k < visibleRows_; ++k) {
        if (k > ListCount() - 1) return -1;
        if (rowHeight_ * k + 1 < y && y < rowHeight_ * (k + 1) + 2) return topIndex_ + k;
    }
    return -1;
}

void FlatList::press(int button, int shift, double x, double y) {
    if (button != LeftButton) {
        emit MouseDown(button, shift, x, y);
        return;
    }
    const int clicked = rowAt(y);
    // The upper bound matters because rowAt limits k, not topIndex_ + k. A left press on no row
    // ends here without a MouseDown signal.
    if (clicked < 0 || clicked >= ListCount()) return;
    if (shift == 0 || shift == ShiftKey) {
        for (int i = 0; i < ListCount(); ++i) {
            if (!rows_.selected(i)) continue;
            rows_.setSelected(i, false);
            if (visible(i)) DrawRow(i, false);
        }
    }
    if (shift == ShiftKey) {
        const int anchor = rows_.anchor();
        // The clicked row is left out, because the toggle further down would otherwise find it
        // selected and clear it. Anchor 2 and click 5 select 2 to 4 here; anchor 7 and click 5
        // select 6 to 7.
        const int from = anchor <= clicked ? anchor : clicked + 1;
        const int to = anchor <= clicked ? clicked - 1 : anchor;
        for (int i = std::max(0, from); i <= to && i < ListCount(); ++i) {
            if (rows_.selected(i)) continue;
            rows_.setSelected(i, true);
            if (visible(i)) DrawRow(i, true);
        }
    }
    // A Shift press keeps the anchor, so the next one extends from the same row.
    if (shift == 0 || shift == CtrlKey) rows_.setAnchor(clicked);
    if (shift == 0) {
        SetListIndex(clicked);
        emit IndexChange(clicked);
        rows_.setSelected(clicked, true);
        DrawRow(clicked, true);
    } else if (!rows_.selected(clicked)) {
        rows_.setSelected(clicked, true);
        if (visible(clicked)) DrawRow(clicked, true);
    } else if (clicked != rows_.cursor()) {
        rows_.setSelected(clicked, false);
        if (visible(clicked)) DrawRow(clicked, false);
    } else {
        if (visible(clicked)) DrawRow(clicked, false);
        // The flag must be cleared before firstSelected runs, or this row could be found again as
        // the new cursor. Listeners get IndexChange with -1 first, then with the topmost row still
        // selected, if there is one.
        rows_.setSelected(clicked, false);
        SetListIndex(-1);
        emit IndexChange(-1);
        const int next = rows_.firstSelected();
        if (next >= 0) {
            SetListIndex(next);
            emit IndexChange(next);
        }
    }
    emit MouseDown(button, shift, x, y);
}

void FlatList::doubleClick() {
    const int before = rows_.playing();
    // Set before the signal, so listeners already see the new playing row and receive the previous
    // one as the argument.
    rows_.setPlaying(rows_.cursor());
    emit DblClick(before);
    DrawAll();
}

void FlatList::keyPressEvent(QKeyEvent* event) {
    const int code = KeyCode(event->key());
    if (code == 0) {
        // The base class ignores the key, which lets Qt offer it to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    keyDown(code);
}

void FlatList::keyDown(int keyCode) {
    const int cursor = rows_.cursor();
    switch (keyCode) {
    case KeyDown:
        // With no cursor (-1) the key goes to row 0.
        if (ListCount() == 0 || cursor == ListCount() - 1) return;
        rows_.selectAll(false);
        SetListIndex(cursor + 1);
        // With top row 4 and 10 visible rows, a cursor at 14 lies past row 13, so the top becomes
        // 5.
        if (rows_.cursor() > topIndex_ + visibleRows_ - 1) {
            ++topIndex_;
            ScrollDown();
        }
        DrawAll();
        // Brings the scroll value into line with the top row, also when ScrollDown did nothing.
        SetValue(topIndex_);
        return;
    case KeyUp:
        // Covers both the first row and no cursor.
        if (cursor <= 0) return;
        rows_.selectAll(false);
        SetListIndex(cursor - 1);
        if (rows_.cursor() < topIndex_) {
            --topIndex_;
            ScrollUp();
        }
        DrawAll();
        SetValue(topIndex_);
        return;
    case KeyDelete: RemoveItem(); return;
    case KeyEnter:
        if (ListCount() > 0 && cursor >= 0 && rows_.selected(cursor)) doubleClick();
        return;
    default: return;
    }
}

} // namespace canterel
