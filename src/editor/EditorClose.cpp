// The editor's close: the work it holds unsaved, the question that lets it go, and the unload.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "editor/Editor.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"
#include "ui/WindowZOrder.h"

#include <QCloseEvent>
#include <QTableView>
#include <QTextDocument>

namespace canterel {
namespace {

// The player's list and the editor's, which may share one, are still changed where they are.
SyllableArray CopyOfItsOwn(const SyllableArray& rows) {
    // The rows are put into a fresh array element by element, because assigning the array itself
    // could leave the two sharing one list, and an edit made in place would then change the kept
    // rows too.
    SyllableArray copy;
    copy.WritableElements() = rows.Elements();
    return copy;
}

} // namespace

// The list's font goes to the theme as the editor's font. The working list is emptied before the
// player gets the song's own rows back.
void Editor::Form_Unload() {
    if (Theme) {
        const QFont font = lista_->font();
        Theme->SetEditorFont(font.family());
        Theme->SetEditorFontBold(font.bold());
        Theme->SetEditorFontItalic(font.italic());
    }
    EditSyllables.Clear();
    GiveBackSongsRows();
    EditorOpen = false;
    SavePosition();
    SetWindowZOrder(this, false);
}

void Editor::KeepSongsRows() {
    // Only the first call for a song copies anything. A later one would take rows that already
    // hold edits, so this has to run before Syllables is changed.
    if (!IsMediaOpen() || songRowsOf_ == CurrentFile) return;
    songRows_ = CopyOfItsOwn(Syllables);
    songRowsOf_ = CurrentFile;
}

void Editor::SongRowsSaved() {
    // A save into some other file leaves the kept rows alone, so closing still brings back what
    // the open song holds.
    if (!IsMediaOpen() || EditFile != CurrentFile) return;
    songRows_ = CopyOfItsOwn(EditSyllables);
    songRowsOf_ = CurrentFile;
}

void Editor::GiveBackSongsRows() {
    // When no rows were ever kept, songRowsOf_ is empty and differs from any CurrentFile, so the
    // player's list stays as it is.
    if (!IsMediaOpen() || songRowsOf_ != CurrentFile || Syllables == songRows_) return;
    Syllables = songRows_;
    KaraokeFollows();
}

void Editor::closeEvent(QCloseEvent* event) {
    if (!LetsWorkGo()) return event->ignore();
    QMainWindow::closeEvent(event);
}

bool Editor::HoldsUnsavedWork() const {
    const QTextDocument& text = *lyrics_->document();
    // Either half is enough. Emptied rows or an emptied text count as nothing to lose, even though
    // emptying them also marks them as changed.
    return (rowsChanged_ && !rows_.empty()) || (text.isModified() && !text.isEmpty());
}

bool Editor::LetsWorkGo() {
    if (!HoldsUnsavedWork()) return true;
    // Any answer but Yes, a dismissed box included, keeps the work.
    return CurrentDialogs().messageBox(this, AppName, GetText(QStringLiteral("MsgNew")),
                                       MessageIcon::Question,
                                       MessageButtons::YesNoDefaultNo) == MessageAnswer::Yes;
}

void Editor::TextKept() {
    // HoldsUnsavedWork reads this flag, and the document sets it again by itself at the next edit.
    lyrics_->document()->setModified(false);
}

void ToggleEditor() {
    if (!isLoaded<Editor>())
        ShowEditor();
    else if (form<Editor>().LetsWorkGo())
        unload<Editor>();
}

bool EditorLetsWorkGo() {
    // The loaded test comes first, so the form is asked for only when it already exists.
    return !isLoaded<Editor>() || form<Editor>().LetsWorkGo();
}

} // namespace canterel
