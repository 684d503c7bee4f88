// The Edit menu: on the free text when it had the focus last, else on the rows.
#include "editor/Editor.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

namespace canterel {
namespace {

bool onText(const QString& owner) {
    return owner == QLatin1String("Lyrics");
}

bool onRows(const QString& owner) {
    return owner == QLatin1String("Lista");
}

} // namespace

// Does nothing while FocusOwner names neither control, unlike copy and delete, which then fall to
// the rows.
void Editor::EditCut() {
    if (onText(FocusOwner)) {
        if (lyrics_->textCursor().hasSelection()) lyrics_->cut();
    } else if (onRows(FocusOwner)) {
        // Copied first, since the deletion takes away the selected rows the copy reads.
        CopyRows();
        DeleteSelectedLines();
    }
}

void Editor::EditCopy() {
    if (onText(FocusOwner)) {
        if (lyrics_->textCursor().hasSelection()) lyrics_->copy();
    } else {
        CopyRows();
    }
}

void Editor::EditPaste() {
    if (onText(FocusOwner))
        lyrics_->paste();
    else if (onRows(FocusOwner))
        PasteRows();
}

void Editor::EditDelete() {
    if (onText(FocusOwner)) {
        // textCursor() hands out a copy of the cursor, but removing its selection still edits the
        // document itself, and the clipboard is left untouched.
        if (lyrics_->textCursor().hasSelection()) lyrics_->textCursor().removeSelectedText();
    } else {
        DeleteSelectedLines();
    }
}

void Editor::EditSelectAll() {
    // Each branch also gives its control the focus, so the selection is made where the next key
    // goes. An empty text or list is left alone.
    if (onText(FocusOwner)) {
        if (lyrics_->document()->isEmpty()) return;
        lyrics_->setFocus();
        lyrics_->selectAll();
    } else if (onRows(FocusOwner) && !rows_.empty()) {
        lista_->selectAll();
        lista_->setFocus();
    }
}

void Editor::EditRemoveAll() {
    if (onText(FocusOwner))
        lyrics_->clear();
    else if (onRows(FocusOwner))
        ClearEditorLyrics();
}

} // namespace canterel
