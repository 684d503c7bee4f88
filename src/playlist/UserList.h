#pragma once

#include "ui/DockDrag.h"
#include "playlist/FlatList.h"
#include "playlist/ListReadsAside.h"
#include "playlist/PlaylistFiles.h"

#include <QImage>
#include <QHash>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTimer;

namespace canterel {

class cFileDialog;
class navButton;

// How many rows of a list name each song.
using SongRowCounts = QHash<QString, qsizetype>;

// The skinned playlist window: a borderless frame cut from the skin picture around the list
// MMLISTA, a close button, a size grip and a strip of seven buttons along the bottom (add,
// remove, sort, list, information, move up, move down). One instance, reached (and created
// hidden) through form<UserList>(); closing it only hides it. Its unload (the destructor, at the
// program's end) saves the playlist and the window's position.
class UserList : public QWidget {
    Q_OBJECT
public:
    explicit UserList(QWidget* parent = nullptr);
    ~UserList() override;

    FlatList& MMLISTA() { return *list_; }
    // The caption's close button: hides the window.
    navButton& btnClose() const { return *btnClose_; }

    // Asks for song files and appends them, then fills their rows from the files' tags.
    void fnAddSong();
    // Appends the files as rows, then fills each from its tags; a lyrics file stands for its
    // song. Folders, special and missing files are skipped. The window answers meanwhile; an end
    // asked stops it at its next turn.
    void AddFiles(const QStringList& paths);
    // Marks the row as playing and opens it with automatic play; when the open succeeds the row
    // becomes the open song's (CurrentIndex). A failed open puts the playing mark back. The
    // open's result.
    bool fnChangeSong(int index);
    // Replaces the rows with the entries of an M3U or PLS file the user chooses, once it is read.
    void fnListLoad();
    // Read off the window's thread, the window answering meanwhile, then put in place at once
    // (ListReadsAside): the saved list (LoadM3u), after which `then` runs, and a list the user
    // chose (LoadM3uList). All are given up at the window's end.
    void ReadSavedListAside(const QString& fileName, std::function<void()> then = {}) {
        reads_.ReadSavedListAside(fileName, std::move(then));
    }
    void ReadChosenListAside(const QString& fileName) { reads_.ReadChosenListAside(fileName); }
    using ReadAside = canterel::ReadAside;
    // A list is being read (either, or the one `which`); its rows are still to come.
    bool ReadingList() const { return reads_.Reading(); }
    bool ReadingList(ReadAside which) const { return reads_.Reading(which); }
    // Puts the rows of a list read here and now in place of every row. A read still under way
    // replaces these rows in turn (as it would have those they replace), and keeps the rows
    // added during it.
    void PutReadRows(std::vector<FlatListItem> rows) { reads_.PutReadRows(std::move(rows)); }
    // The host replaces every row (a song handed over): a list being read is given up, as the
    // list it would fill is replaced; the saved list whose read at the start is so given up is
    // written over at the end with what the host sees.
    void ListReplaced() { reads_.GiveUp(); }
    // Writes the rows to an M3U file the user chooses.
    void fnListSave();
    // Records the window's place and writes the rows as the saved list (an empty list leaves
    // the previous one on disk): the unload does, and so does a session's save request.
    void SaveState();
    // One wheel step over the list while it has the focus; only the sign of `delta` counts.
    void WheelMoved(int delta, int x, int y);
    // The list file `path` was not read in at start-up (not yet, or refused: unreadable, far too
    // large, or no list at all): while it is there, the rows are not saved over it. An empty
    // path lets them be saved again.
    void KeepListFile(const QString& path) { keptListFile_ = path; }
    // The saved list on disk holds the list's first `rows` rows (read in whole at start-up): the
    // end does not write it over where a row the list still has would be lost from it by the
    // writing (a row that can no longer be written).
    void SavedListHoldsItsFirstRows(int rows);

    // The hit rectangle of strip button 1 to 7, in strip pixels.
    static QRect StripButtonRect(int index);
    // The strip button drawn last by a hover or press (0 for none) and whether one is lit.
    int LitButton() const { return litButton_; }
    bool ButtonLit() const { return buttonLit_; }
    // The list has the keyboard focus within this window.
    bool ListFocused() const { return listFocused_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pieces of the frame, in the order they are drawn (later ones lie above).
    enum Piece { Top1, Top0, Top2, Top3, Left, Right, Bot1, Pan, Bot0, Sizer, PieceCount };

    void LoadSkin();
    void BuildListMenu();
    void MakeListRegion();
    void ListButtonAction(int state, int index);
    void DrawStrip();
    void HoverTick();
    int StripButtonAt(const QPoint& stripPoint) const;
    QPoint StripPoint(const QPoint& windowPoint) const;

    // Commands (UserListCommands.cpp).
    void ListDblClick(int playingBefore);
    void ListMouseDown(int button);
    void KeyDown(int keyCode, int shift);

    // The window's file dialog, made on first use and set up afresh for each use.
    cFileDialog& PrepareDialog(const QString& titleKey, const QString& filter, qint32 flags);

    // Files (UserListFiles.cpp).
    void SaveOnUnload();
    void TellListKept();

    FlatList* list_;
    ListReadsAside reads_;
    navButton* btnClose_;
    QTimer* hover_;
    // Moving and sizing by the skin, with the edges snapping to the other windows.
    DockDrag dock_{*this};
    std::array<QImage, PieceCount> pictures_;
    std::array<QRect, PieceCount> places_;
    QImage stripPlain_; // the strip with its captions in the normal look
    QImage arrowsLit_;
    QImage arrowsNormal_;
    bool buttonLit_ = false;
    int litButton_ = 0;
    bool listFocused_ = false;
    std::unique_ptr<cFileDialog> AddDialog;
    QString keptListFile_;
    SongRowCounts savedRows_; // the songs of the saved list on disk, with how many rows name each
};

// The saved playlist, written when the playlist window unloads and read at start-up: an extended
// M3U file in the program's data folder.
QString SavedPlaylistPath();

// A song the host chose (a row, a file handed over) that is not there at all: the host is told
// its file is gone. One there under a name that is not UTF-8 was told why by the open.
void TellGone(QWidget* parent, const QString& path);

} // namespace canterel
