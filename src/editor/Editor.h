#pragma once

#include "editor/EditorRows.h"
#include "editor/FreeTextBox.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QMouseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace canterel {

class Up_Down;
class cFileDialog;
class offset;

// The editor's private row clipboard: the text and line break of copied rows (entries 1..n).
extern SyllableArray RowClipboard;

// No editor open, no file to save into, nothing copied and no picture asked for, as at start.
void ResetEditorState();

// A song is open in the player (an audio stream, or the MIDI player).
bool IsMediaOpen();

// The lyrics editor window; one instance, through form<Editor>(). It keeps a working copy of the
// open song's syllables (EditSyllables), one row per syllable in its list, with the lyrics as
// free text beside it, and while a song is open every edit is copied into the player's
// Syllables so the karaoke window follows at once. While it is loaded, stop only rewinds the
// song so that the editor keeps working on it.
class Editor : public QMainWindow {
    Q_OBJECT
public:
    explicit Editor(QWidget* parent = nullptr);
    ~Editor() override;

    // --- Called by other windows and by the lyrics readers ---
    // Merge to text: the free text rebuilt from the working list.
    void fnMoveTime();
    void CorrectDown();
    void CorrectUp();
    // A key the time box hands on (a Qt key): the down and up arrows step the selected row's time.
    void GetKey(int key);
    // The status bar shows EditFile.
    void MeasureLab();

    // --- Lists (EditorLists.cpp) ---
    // The rows and the first row's tools from the player's Syllables.
    void FillEditorList();
    // The rows and the first row's tools from the working list.
    void FillListFromLyrics();
    void UpdatePlayerLyrics();
    void RefitKaraokeLyrics();
    void SplitTextToLyrics();
    // The free text with CR LF line breaks, and setting it from such a text.
    QString LyricsText() const;
    void SetLyricsText(QString text);

    // --- Timing (EditorTiming.cpp) ---
    void CaptureTime();
    void ShiftSelectedTimes();
    void ApplyCorrection();
    void CorrectTimer_Timer();
    // Ends the stepping: selects the stepped row again and gives the list the focus.
    void StopCorrection();

    // --- Row editing (EditorRowEditing.cpp) ---
    void InsertLine(const QString& text, double time, bool isBreak);
    void AddNewLine();
    void DeleteLines();
    // The working list settled as its rows read (times to the precision shown, line texts),
    // and handed to the player.
    void RowsToSyllables();
    void AssignLineTexts();
    void CopyRows();
    void PasteRows();
    void ClearEditorLyrics();
    void NewLyrics();
    // The selected row in the time, break and inline boxes; with none, the boxes empty and
    // disabled.
    void ShowSelectedRow();
    void SeekToRow();
    // The Insert key, menu item and button: an empty row before the selected one.
    void InsertEmptyLine();
    // The Delete key and button: the selected rows removed.
    void DeleteSelectedLines();
    void BeginInlineEdit();
    void CommitInlineEdit();
    void CancelInlineEdit();
    void chBreak_Click();

    // --- Edit menu (EditorEditMenu.cpp), on the free text or the rows by FocusOwner ---
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDelete();
    void EditSelectAll();
    void EditRemoveAll();

    // --- File commands (EditorFileCommands.cpp) ---
    void OpenLyricsFile();
    void ImportLyrics();
    void SaveCommand();
    // The save into the song, run by the action timer 50 ms later, once the menu has closed.
    void QueueSaveToMedia();
    void ActionTimer_Timer();
    void SaveLyricsFile();
    void ExportLrc();
    void ExportKok();
    void OpenTextFile();
    void SaveTextFile();

    // --- Menus and the rest (EditorMenus.cpp) ---
    void SetMenuCaptions();
    void ChooseEditorFont();
    void Detale_Click();
    void LyricsDetails_Click();
    void OpenTutorial();
    void CheckLatestVersion();

    // The window's one file, font and colour dialog object, made on first use.
    cFileDialog& EditorDialog();

    // --- Selection ---
    // The selected row (the list's current row when it is selected), from 0; -1 for none.
    int SelectedRow() const;
    // One flag per row.
    std::vector<bool> SelectedRows() const;
    // Makes `row` the only selected row and the current one, shown in the row tools.
    void SelectRow(int row);

    // --- Controls ---
    EditorRows& Rows() { return rows_; }
    QTableView* LISTA() const { return lista_; }
    FreeTextBox* Lyrics() const { return lyrics_; }
    QLineEdit* lText() const { return lText_; }
    QCheckBox* chBreak() const { return chBreak_; }
    QPushButton* Capture() const { return capture_; }
    QPushButton* Detale() const { return detale_; }
    QPushButton* DoOff() const { return doOff_; }
    Up_Down* Correct() const { return correct_; }
    offset* Offst() const { return offst_; }
    QLabel* Header(int index) const { return header_.at(index); }
    QToolButton* eBTN(int index) const;
    QToolButton* SideButton(int index) const { return side_.at(index); }
    QLabel* StatusPanel() const { return status_; }
    QTimer* CorrectTimer() const { return correctTimer_; }
    QTimer* ActionTimer() const { return actionTimer_; }
    QMenu* mnFile() const { return mnFile_; }
    QMenu* mnEdit() const { return mnEdit_; }
    QMenu* mnKaraoke() const { return mnKaraoke_; }
    QMenu* mnPlay() const { return mnPlay_; }
    QMenu* mnHelp() const { return mnHelp_; }
    QAction* mnuFile(int index) const;
    QAction* mnuEdit(int index) const;
    QAction* mnuKaraoke(int index) const;
    QAction* mnuPlay(int index) const;
    QAction* mnuHelp(int index) const;
    QAction* mnuExport(int index) const { return mnuExport_.at(index); }

    // Which of the list ("Lista") and the free text ("Lyrics") had the focus last.
    QString FocusOwner;
    int CorrectRow = 0; // the stepped row, from 0
    int CorrectTicks = 0;
    QString SavedInlineText;

    // Records the window's place (its unload does; so does a session's save request).
    void SavePosition() const;

    // --- Unsaved work (EditorClose.cpp) ---
    // Rows or free text changed since they were opened, read in or last saved, and not emptied
    // since: closing the editor would lose them.
    bool HoldsUnsavedWork() const;
    // Whether the work may go: nothing is unsaved, or the user agrees to lose it, asked as New
    // asks. The window's close, File > Exit and the player's editor command and close ask it.
    bool LetsWorkGo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building (Editor.cpp, EditorMenus.cpp).
    void build();
    QFrame* buildBottomBar();
    void buildMenus();
    void connectControls();
    void Form_Load();
    void Form_Unload();
    void ApplyEditorFonts();
    void RestorePosition();
    // The first place, when no place was kept: beside the player, clear of its buttons, on the
    // screen's work area, over as little of the program's other windows as there is room for,
    // as large as the window's texts want where there is room.
    void PlaceAtFirstStart();
    // The window's size for its texts: the bottom bar's buttons and captions, the menus, and a
    // list of some rows in its font.
    int LeastWidth() const;
    QSize WantedSize() const;
    // Once the window manager has framed the window, its frame is put in the first place, the
    // window within it: looked at again a little later until the frame stands there.
    void SettleFirstPlace(int triesLeft, QRect lastSeen);
    void Form_Resize();
    void FitColumns();
    void mnKaraoke_Open();

    // Events (EditorEvents.cpp).
    bool isCaptureKey(const QKeyEvent& event) const;
    bool listKeyDown(QKeyEvent& event);
    bool listKeyUp(QKeyEvent& event);
    bool inlineKeyDown(QKeyEvent& event);
    bool dragFromTop(QMouseEvent& event);

    // A full copy of the working list into the player's Syllables, while a song is open.
    void PushToPlayer();
    // Before a row edit that ends in PushToPlayer: the player's copy, which the push replaces, is
    // let go, so that a list the two share is changed in place and not copied first.
    void LetGoOfPlayersCopy();
    // Before the editor first changes the player's copy of the open song's rows, the rows are
    // kept as the song has them; a save into the song makes the saved rows the song's.
    void KeepSongsRows();
    void SongRowsSaved();
    // What the editor did not save into the song goes with the editor: the player, and so the
    // karaoke window, show the song's rows again.
    void GiveBackSongsRows();
    // The karaoke window fits and places the player's lyrics as they now are.
    void KaraokeFollows();
    void ScrollOneLine();
    // Brings `alsoRow`, then `row` into sight, their times first: where both do not fit, `row`.
    void ShowRows(int row, int alsoRow);
    void ShowFirstRow();
    // Where a row is put in: before the selected row, else before the current one, else last.
    int InsertionRow() const;
    // Rows put in from `first` are shown, and selected when `select` (no row was selected).
    void ShowNewRows(int first, int count, bool select);
    // The rows, or the free text, are now as a file holds them: closing loses nothing of them.
    void RowsKept() { rowsChanged_ = false; }
    void TextKept();
    void StartCorrection(bool up);

    EditorRows rows_{EditSyllables};
    QWidget* client_;
    QTableView* lista_;
    FreeTextBox* lyrics_;
    std::array<QLabel*, 3> header_{};
    QFrame* tlb_;
    QLineEdit* lText_;
    QCheckBox* chBreak_;
    std::array<QToolButton*, 8> eBTN_{}; // indexes 1, 2, 3, 5, 6, 7
    QPushButton* capture_;
    QPushButton* detale_;
    Up_Down* correct_;
    offset* offst_;
    QPushButton* doOff_;
    QFrame* fr2_;
    std::array<QToolButton*, 3> side_{};
    QLabel* status_;
    QTimer* actionTimer_;
    QTimer* correctTimer_;
    bool correctUp_ = true; // the direction of the stepping
    bool rowsChanged_ = false;        // since they were opened, read in or last saved
    std::optional<QRect> firstPlace_; // the frame's first place, until the window stands there
    // The open song's rows as the song has them, and the song they are of (none until the editor
    // first changes the player's rows).
    SyllableArray songRows_;
    std::optional<QString> songRowsOf_;

    QMenu* mnFile_ = nullptr;
    QMenu* mnEdit_ = nullptr;
    QMenu* mnKaraoke_ = nullptr;
    QMenu* mnPlay_ = nullptr;
    QMenu* mnHelp_ = nullptr;
    QMenu* mnExport_ = nullptr;
    std::array<QAction*, 15> mnuFile_{};
    std::array<QAction*, 9> mnuEdit_{};
    std::array<QAction*, 9> mnuKaraoke_{};
    std::array<QAction*, 6> mnuPlay_{};
    std::array<QAction*, 4> mnuHelp_{};
    std::array<QAction*, 2> mnuExport_{};

    std::unique_ptr<cFileDialog> editorDialog_;
};

// Shows the editor (loading it first when needed) and brings it to the front.
void ShowEditor();

// The player's editor command: unloads the editor when it is loaded (once its unsaved work may
// go), else shows it.
void ToggleEditor();

// Whether the program may end as far as the editor goes: it is not loaded, or its work may go.
bool EditorLetsWorkGo();

} // namespace canterel
