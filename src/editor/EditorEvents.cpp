// What the editor's controls do with keys, clicks and the focus.
#include "editor/Editor.h"
#include "editor/SyllableList.h"
#include "editor/Up_Down.h"
#include "editor/offset.h"
#include "engine/Transport.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace canterel {
namespace {

constexpr int DragBandHeight = 20;

bool isKeypad(const QKeyEvent& event, int key) {
    // Qt gives the keypad's plus and minus the same key codes as the main ones, so only the
    // modifier tells them apart.
    return event.key() == key && event.modifiers().testFlag(Qt::KeypadModifier);
}

// Ctrl and nothing else (the keypad flag aside).
bool ctrlAlone(const QKeyEvent& event) {
    // Ctrl+C passes, while Ctrl+Shift+C leaves two flags after the mask and does not.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The keys the list moves its current row with, and Tab, which leaves the list.
bool listOwnKey(int key) {
    return SyllableList::MovesCurrentRow(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

// Needs the controls built and the list's model already set: a view gets a new selection model
// with each setModel, and connections to the earlier one would no longer follow the list.
void Editor::connectControls() {
    const auto click = [this](QAbstractButton* button, auto&& slot) {
        connect(button, &QAbstractButton::clicked, this, slot);
    };
    click(eBTN_[1], [] { StopSong(); });
    click(eBTN_[2], [] { PlaySong(false); });
    click(eBTN_[3], [] { PauseSong(); });
    click(eBTN_[5], [this] { DeleteSelectedLines(); });
    click(eBTN_[6], [this] { InsertEmptyLine(); });
    click(eBTN_[7], [this] { AddNewLine(); });
    click(side_[0], [this] { SplitTextToLyrics(); });
    click(side_[1], [this] { fnMoveTime(); });
    click(side_[2], [this] { ClearEditorLyrics(); });
    click(capture_, [this] { CaptureTime(); });
    click(detale_, [this] { Detale_Click(); });
    click(doOff_, [this] { ShiftSelectedTimes(); });
    click(chBreak_, [this] { chBreak_Click(); });
    connect(correct_, &Up_Down::Change, this, &Editor::ApplyCorrection);
    connect(correct_, &Up_Down::KeyDown, this, &Editor::GetKey);
    connect(correct_, &Up_Down::KeyUp, this, [this](int key) {
        // Only the arrows start a stepping through GetKey, so the release of another key in the
        // time box must not end it.
        if (key == Qt::Key_Up || key == Qt::Key_Down) StopCorrection();
    });
    connect(correctTimer_, &QTimer::timeout, this, &Editor::CorrectTimer_Timer);
    // A click on the row that is already selected and current changes neither, so the two
    // selection signals below would miss it.
    connect(lista_, &QTableView::clicked, this, [this] { ShowSelectedRow(); });
    // The row tools show the selected row whatever selects it: keys, clicks, taps and edits. While
    // the correction steps its row, unselected meanwhile, they go on showing that row.
    const auto follow = [this] {
        if (!correctTimer_->isActive()) ShowSelectedRow();
    };
    connect(lista_->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    // The current row can move without the selection changing, and the other way round, so both
    // signals are followed.
    connect(lista_->selectionModel(), &QItemSelectionModel::currentChanged, this, follow);
    connect(lista_, &QTableView::doubleClicked, this, [this] { SeekToRow(); });
    // A scrolling view reports this point in its viewport's coordinates, so the viewport has to
    // map it to the screen.
    connect(lista_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnEdit_->popup(lista_->viewport()->mapToGlobal(at)); });
    // Every change of the rows goes through their model; those that read the rows in from a file
    // or save them say so after.
    const auto changed = [this] { rowsChanged_ = true; };
    connect(&rows_, &QAbstractItemModel::dataChanged, this, changed);
    connect(&rows_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&rows_, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&rows_, &QAbstractItemModel::modelReset, this, changed);
}

// Returning true keeps the event from its control. Resize, font and focus events are only noted
// here and go on to the base filter, so the controls still handle them as usual.
bool Editor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == client_) {
        if (type == QEvent::Resize) Form_Resize();
        if (type == QEvent::MouseButtonPress) return dragFromTop(static_cast<QMouseEvent&>(*event));
    } else if (watched == lista_) {
        if (type == QEvent::KeyPress) return listKeyDown(static_cast<QKeyEvent&>(*event));
        if (type == QEvent::KeyRelease) return listKeyUp(static_cast<QKeyEvent&>(*event));
        if (type == QEvent::FontChange) FitColumns();
        if (type == QEvent::FocusIn) FocusOwner = QStringLiteral("Lista");
        if (type == QEvent::FocusOut) {
            // The release of a held key would now go to another control, and nothing would end the
            // stepping. Only the timer is stopped: StopCorrection would pull the focus back to the
            // list.
            correctTimer_->stop();
            FocusOwner = QStringLiteral("Lista");
        }
    } else if (watched == lista_->viewport()) {
        if (type == QEvent::Resize) FitColumns();
    } else if (watched == lyrics_) {
        // Recorded on leaving as well as on entering, so that the owner is still known once a menu
        // or button has taken the focus.
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) FocusOwner = QStringLiteral("Lyrics");
    } else if (watched == lText_) {
        if (type == QEvent::FocusIn) {
            // Taken before any typing can alter the text, so it holds what the box showed when
            // editing began.
            SavedInlineText = lText_->text();
            lText_->setEnabled(SelectedRow() >= 0);
        }
        if (type == QEvent::KeyPress) return inlineKeyDown(static_cast<QKeyEvent&>(*event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// Handles the list's shortcuts and returns true for them, so the view never sees those keys.
// Space, Insert, F12 and Delete are matched by key alone, whatever modifiers are held; the
// clipboard letters need Ctrl by itself.
bool Editor::listKeyDown(QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Space) {
        CaptureTime();
    } else if (key == Qt::Key_Insert) {
        InsertEmptyLine();
    } else if (key == Qt::Key_F12) {
        AddNewLine();
    } else if (key == Qt::Key_Delete) {
        DeleteSelectedLines();
    } else if (isKeypad(event, Qt::Key_Plus)) {
        // A held key sends repeated presses. While the timer does the stepping they are swallowed
        // without starting another correction.
        if (!correctTimer_->isActive()) CorrectUp();
    } else if (isKeypad(event, Qt::Key_Minus)) {
        if (!correctTimer_->isActive()) CorrectDown();
    } else if (ctrlAlone(event) && key == Qt::Key_C) {
        CopyRows();
    } else if (ctrlAlone(event) && key == Qt::Key_V) {
        PasteRows();
    } else if (ctrlAlone(event) && key == Qt::Key_X) {
        CopyRows();
        DeleteSelectedLines();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // With no rows, Enter is still swallowed, so it does not reach the view.
        if (!rows_.empty()) BeginInlineEdit();
    } else {
        // The list moves its selection itself. Any other key does nothing: the view would search
        // the rows for typed letters and digits and move the selection the host made.
        return !listOwnKey(key);
    }
    return true;
}

// Returns false throughout, so the view gets each release as well.
bool Editor::listKeyUp(QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The handler tied to the selection signals stays quiet while the correction timer runs,
        // so the row tools are brought up to date here too.
        ShowSelectedRow();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Auto-repeat sends a release before each repeated press. Only the real release, which is
        // not flagged as a repeat, ends the stepping.
        if (event.modifiers().testFlag(Qt::KeypadModifier) && !event.isAutoRepeat()) StopCorrection();
        break;
    default:
        break;
    }
    return false;
}

bool Editor::inlineKeyDown(QKeyEvent& event) {
    // Square brackets cannot be typed into a row's text. The typed character is compared, not the
    // key, so this holds for any keyboard layout, and it comes before the checks that let other
    // keys through.
    if (event.text() == QLatin1String("[") || event.text() == QLatin1String("]")) return true;
    // With no row to edit, Enter and Escape are left to the box.
    if (rows_.empty() || !lText_->isEnabled()) return false;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        CommitInlineEdit();
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        CancelInlineEdit();
        return true;
    }
    return false;
}

bool Editor::dragFromTop(QMouseEvent& event) {
    // The height is measured within the client area: a press at 19.5 starts a move, one at 20 does
    // not. Other presses return false and are handled as usual.
    if (event.button() != Qt::LeftButton || event.position().y() >= DragBandHeight) return false;
    // The window handle is null until the native window exists. The move itself is left to the
    // window system, and the press counts as used either way.
    if (QWindow* window = windowHandle()) window->startSystemMove();
    return true;
}

} // namespace canterel
