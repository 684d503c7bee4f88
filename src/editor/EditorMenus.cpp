// The editor's menus, their captions and the commands that are not row or file work.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "core/UrlOpener.h"
#include "core/WebAddresses.h"
#include "ui/cFileDialog.h"
#include "dialogs/About.h"
#include "dialogs/Feedback.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "engine/Transport.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace canterel {
namespace {

// One entry of a menu table. `index` is the slot in the menu's action array and also fixes the
// entry's place in the menu: a number left out between two entries becomes a separator. `key` is
// looked up with GetText whenever the captions are set.
struct MenuItem {
    int index;
    const char* key;
    const char* shortcut; // shown only: the editor's keys are handled by the list
};

// Indices must ascend and stay below the size of the action array. The gaps at 1, 4, 8, 11 and 13
// are the separators. buildMenus connects its slots by these same numbers, so moving an entry
// means changing both places.
const MenuItem FileItems[] = {{0, "MenuNew", "Ctrl +N"},        {2, "MenuLyricsOpen", "Ctrl +O"},
                              {3, "MenuLyricsImport", "Ctrl +I"}, {5, "MenuSave", "Ctrl +S"},
                              {6, "MenuSaveAs", nullptr},         {7, "MenuExport", nullptr},
                              {9, "MenuTextOpen", nullptr},       {10, "MenuTextSave", nullptr},
                              {12, "MenuUpdate", nullptr},        {14, "MenuExit", "Alt + F4"}};
const MenuItem EditItems[] = {{0, "MenuCut", "Ctrl+U"},    {1, "MenuCopy", "Ctrl+C"},
                              {2, "MenuPaste", "Ctrl+P"},  {3, "MenuDelete", "Del"},
                              {5, "MenuSelectAll", nullptr}, {6, "MenuRemoveAll", nullptr},
                              {8, "MenuFontSettings", nullptr}};
const MenuItem KaraokeItems[] = {{0, "MenuDetails", "Ctrl+D"}, {2, "MenuSplitText", nullptr},
                                 {3, "MenuMergeText", nullptr}, {5, "MenuInsert", "Insert"},
                                 {6, "MenuAddNew", nullptr},    {8, "MenuClear", nullptr}};
// Numbered from 3, so slots 0 to 2 of the array get no action from this table.
const MenuItem PlayItems[] = {{3, "Play", "C"}, {4, "Pause", "X"}, {5, "Stop", "Z"}};
const MenuItem HelpItems[] = {{0, "MenuTutorial", nullptr},
                              {1, "MenuSupport", nullptr},
                              {2, "MenuVersion", nullptr},
                              {3, "About", nullptr}};

// Fills a menu from its table with actions that have no text yet; captionMenu gives them their
// captions. Both array sizes are deduced from the arguments, but an index is not checked against
// N.
template <size_t N, size_t M>
void fillMenu(QMenu* menu, std::array<QAction*, N>& actions, const MenuItem (&items)[M]) {
    // Counting starts at the first entry's own index, not at 0; otherwise the play menu, which
    // begins at 3, would open with three separators.
    int next = items[0].index;
    for (const MenuItem& item : items) {
        // One separator for each skipped number. In the edit menu `next` is 4 after Delete, so the
        // entry with index 5 adds one separator first; an entry that follows directly adds none.
        for (; next < item.index; ++next) menu->addSeparator();
        actions[size_t(item.index)] = menu->addAction(QString());
        next = item.index + 1;
    }
}

// Needs fillMenu to have run with the same table, because it goes through the stored action
// pointers without a null check. Each caption is built anew, so a repeated call replaces the text
// and does not add to it.
template <size_t N, size_t M>
void captionMenu(std::array<QAction*, N>& actions, const MenuItem (&items)[M]) {
    for (const MenuItem& item : items) {
        QString caption = GetText(QString::fromLatin1(item.key));
        // Qt draws what follows a tab in a menu text in the shortcut column. The action itself
        // gets no key sequence.
        if (item.shortcut) caption += QLatin1Char('\t') + QString::fromLatin1(item.shortcut);
        actions[size_t(item.index)]->setText(caption);
    }
}

// Null for an index outside the array. The negative test comes first, as a negative number cast to
// size_t would turn into a huge one.
template <size_t N> QAction* actionAt(const std::array<QAction*, N>& actions, int index) {
    return index >= 0 && size_t(index) < N ? actions[size_t(index)] : nullptr;
}

} // namespace

// These accessors take the numbers of the tables above, so mnuFile(7) is the entry that opens the
// export submenu.
QAction* Editor::mnuFile(int index) const { return actionAt(mnuFile_, index); }
QAction* Editor::mnuEdit(int index) const { return actionAt(mnuEdit_, index); }
QAction* Editor::mnuKaraoke(int index) const { return actionAt(mnuKaraoke_, index); }
QAction* Editor::mnuPlay(int index) const { return actionAt(mnuPlay_, index); }
QAction* Editor::mnuHelp(int index) const { return actionAt(mnuHelp_, index); }

// Creates the menus without any titles and connects their commands. SetMenuCaptions works on the
// pointers stored here, so it can run only after this.
void Editor::buildMenus() {
    mnFile_ = menuBar()->addMenu(QString());
    fillMenu(mnFile_, mnuFile_, FileItems);
    // Parented to the editor because QAction::setMenu does not take ownership of the menu it is
    // given.
    mnExport_ = new QMenu(this);
    // These two captions are fixed here; SetMenuCaptions does not touch the export submenu.
    mnuExport_[0] = mnExport_->addAction(QStringLiteral("Format Lyrics3 (LRC)"));
    mnuExport_[1] = mnExport_->addAction(QStringLiteral("Format KOK"));
    mnuFile_[7]->setMenu(mnExport_);
    mnEdit_ = menuBar()->addMenu(QString());
    fillMenu(mnEdit_, mnuEdit_, EditItems);
    mnKaraoke_ = menuBar()->addMenu(QString());
    fillMenu(mnKaraoke_, mnuKaraoke_, KaraokeItems);
    mnPlay_ = menuBar()->addMenu(QString());
    fillMenu(mnPlay_, mnuPlay_, PlayItems);
    mnHelp_ = menuBar()->addMenu(QString());
    fillMenu(mnHelp_, mnuHelp_, HelpItems);
    // HelpItems has no gap in its numbers, so fillMenu adds no separator there. The one above the
    // last entry is put in by hand.
    mnHelp_->insertSeparator(mnuHelp_[3]);

    // `this` is the context object, so Qt drops the connections when the editor is destroyed. The
    // slots take no arguments, which discards the `checked` flag that `triggered` carries.
    const auto on = [this](QAction* action, auto&& slot) { connect(action, &QAction::triggered, this, slot); };
    on(mnuFile_[0], [this] { NewLyrics(); });
    on(mnuFile_[2], [this] { OpenLyricsFile(); });
    on(mnuFile_[3], [this] { ImportLyrics(); });
    on(mnuFile_[5], [this] { SaveCommand(); });
    on(mnuFile_[6], [this] { SaveLyricsFile(); });
    on(mnuExport_[0], [this] { ExportLrc(); });
    on(mnuExport_[1], [this] { ExportKok(); });
    on(mnuFile_[9], [this] { OpenTextFile(); });
    on(mnuFile_[10], [this] { SaveTextFile(); });
    // Copies the edited rows to the player's list and makes the current song the edited one; it
    // writes no file by itself.
    on(mnuFile_[12], [this] { UpdatePlayerLyrics(); });
    on(mnuFile_[14], [this] { close(); });
    on(mnuEdit_[0], [this] { EditCut(); });
    on(mnuEdit_[1], [this] { EditCopy(); });
    on(mnuEdit_[2], [this] { EditPaste(); });
    on(mnuEdit_[3], [this] { EditDelete(); });
    on(mnuEdit_[5], [this] { EditSelectAll(); });
    on(mnuEdit_[6], [this] { EditRemoveAll(); });
    on(mnuEdit_[8], [this] { ChooseEditorFont(); });
    on(mnuKaraoke_[0], [this] { LyricsDetails_Click(); });
    on(mnuKaraoke_[2], [this] { SplitTextToLyrics(); });
    // Despite its name, fnMoveTime merges the rows into the free text box, replacing what is
    // there. With no rows it leaves the box alone.
    on(mnuKaraoke_[3], [this] { fnMoveTime(); });
    on(mnuKaraoke_[5], [this] { InsertEmptyLine(); });
    on(mnuKaraoke_[6], [this] { AddNewLine(); });
    on(mnuKaraoke_[8], [this] { ClearEditorLyrics(); });
    on(mnuPlay_[3], [] { PlaySong(false); });
    on(mnuPlay_[4], [] { PauseSong(); });
    on(mnuPlay_[5], [] { StopSong(); });
    on(mnuHelp_[0], [this] { OpenTutorial(); });
    on(mnuHelp_[1], [this] { ShowFeedback(this); });
    on(mnuHelp_[2], [this] { CheckLatestVersion(); });
    on(mnuHelp_[3], [this] { ShowAbout(this); });
    // The menu's state is worked out at each opening, so row edits need not keep it up to date.
    connect(mnKaraoke_, &QMenu::aboutToShow, this, &Editor::mnKaraoke_Open);
}

// Replaces every title and table caption with the text GetText returns at that moment, so it can
// be called again when the texts change.
void Editor::SetMenuCaptions() {
    mnFile_->setTitle(GetText(QStringLiteral("MenuFile")));
    mnEdit_->setTitle(GetText(QStringLiteral("MenuEdit")));
    mnKaraoke_->setTitle(GetText(QStringLiteral("MenuKaraoke")));
    mnPlay_->setTitle(GetText(QStringLiteral("MenuPlayer")));
    mnHelp_->setTitle(GetText(QStringLiteral("MenuHelp")));
    captionMenu(mnuFile_, FileItems);
    captionMenu(mnuEdit_, EditItems);
    captionMenu(mnuKaraoke_, KaraokeItems);
    captionMenu(mnuPlay_, PlayItems);
    captionMenu(mnuHelp_, HelpItems);
}

void Editor::mnKaraoke_Open() {
    mnuKaraoke_[0]->setEnabled(EditSyllables.HasItems());
}

void Editor::LyricsDetails_Click() {
    if (Syllables.HasItems()) ShowDetails(this, true);
}

void Editor::Detale_Click() {
    ShowKaraokeDetails(this);
}

void Editor::OpenTutorial() {
    OpenUrl(QUrl(TutorialAddress()));
}

void Editor::CheckLatestVersion() {
    OpenUrl(QUrl(ReleasePageAddress()));
}

// Starts the font dialog from the list's font and applies the choice: the list takes family,
// weight, slant and size, the two text boxes the family alone.
void Editor::ChooseEditorFont() {
    cFileDialog& dialog = EditorDialog();
    const QFont current = lista_->font();
    // The dialog is shared with the file commands. It gets the list as its window for this one
    // call and the editor back straight after, before the early return can skip that.
    dialog.hWnd = lista_;
    dialog.FontName = current.family();
    dialog.FontItalic = current.italic();
    dialog.FontBold = current.bold();
    // pointSize() is -1 for a font sized in pixels, so the size handed over may be negative.
    dialog.FontSize = static_cast<qint16>(current.pointSize());
    // Cleared before the call because it is read afterwards as the sign of a cancelled dialog; a
    // value left from an earlier use would look like a cancel.
    dialog.CancelError = false;
    dialog.ShowFont();
    dialog.hWnd = this;
    if (dialog.CancelError || dialog.FontName.isEmpty()) return;
    // Copied from the current font so that attributes the dialog does not carry, such as
    // underline, are kept.
    QFont chosen = current;
    chosen.setFamily(dialog.FontName);
    chosen.setBold(dialog.FontBold);
    chosen.setItalic(dialog.FontItalic);
    // A size of zero or less is no valid point size for Qt; the list then keeps the size it had.
    if (dialog.FontSize > 0) chosen.setPointSize(dialog.FontSize);
    lista_->setFont(chosen);
    // Each box starts from its own font, so its size and weight stay as they were.
    for (QWidget* box : std::initializer_list<QWidget*>{lyrics_, lText_}) {
        QFont font = box->font();
        font.setFamily(dialog.FontName);
        box->setFont(font);
    }
}

} // namespace canterel
