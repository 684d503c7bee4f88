#pragma once

#include "playlist/FlatListRows.h"
#include "playlist/RowsDuringRead.h"

#include <QString>
#include <functional>
#include <vector>

namespace canterel {

class FlatList;
class ListReading;
class UserList;
struct ListRead;

// Which list is read aside: the saved list at the start, or one the user chose.
enum class ReadAside { SavedList, ChosenList };

// The playlist window's lists read off the window's thread, the window answering meanwhile, then
// put in place at once: the start's read of the saved list, after which what the start keeps for
// after it runs, and the lists the host chose with Load Playlist, in the order chosen. Each read's
// rows go in place of the rows there when it began; the rows the host adds during it follow them
// (RowsDuringRead). A chosen list read whole gives up the lists chosen before it and the start's
// read, as it replaces the rows they would; one that replaces nothing (unread, refused, of no
// bytes) gives up none, as if it had not been loaded.
class ListReadsAside {
public:
    // The reads belong to `window` (their readings are its children) and fill `list`.
    ListReadsAside(UserList& window, FlatList& list);
    ListReadsAside(const ListReadsAside&) = delete;
    ListReadsAside& operator=(const ListReadsAside&) = delete;

    void ReadSavedListAside(const QString& fileName, std::function<void()> then);
    void ReadChosenListAside(const QString& fileName);
    // A list is being read (either, or the one `which`); its rows are still to come.
    bool Reading() const;
    bool Reading(ReadAside which) const;
    // Puts the rows of a list read here and now in place of every row; the reads under way
    // replace these rows in turn, and keep the rows added during each.
    void PutReadRows(std::vector<FlatListItem> rows);
    // Every read is given up: the list it would fill is replaced. The saved list whose read at the
    // start is so given up is written over at the end with what the host sees.
    void GiveUp();
    // The window's end: every read stops where it is, and nothing of the list changes; the saved
    // list still being read is kept as it is.
    void Stop();
    // The rows moved or removed (the list's RowsMoved): each read follows the rows added during it.
    void Follow(const RowMap& map);
    // The rows of a list of `count` rows the host added while the start's read of the saved list
    // is still under way; none once it has come in or was given up.
    std::vector<int> AddedDuringSavedRead(int count) const;

private:
    // A list the user chose, being read aside.
    struct ChosenRead {
        ListReading* reading;     // the window's child, let go once the list is in or given up
        RowsDuringRead meanwhile; // the rows the host changed while it is read
    };
    ListReading* NewReading();
    void ChosenListIn(const ListReading* reading, ListRead read);
    void GiveUpChosenReads(std::vector<ChosenRead>::iterator end);
    void GiveUpSavedRead();
    // Puts the rows of a list read aside in place of those there when its read began
    // (`meanwhile`); the rows the host added meanwhile follow them.
    void PutRows(std::vector<FlatListItem> rows, RowsDuringRead& meanwhile);

    UserList& window_;
    FlatList& list_;
    ListReading* savedReading_; // the start's read of the saved list
    std::vector<ChosenRead> chosenReads_; // lists the user chose with Load Playlist, in that order
    bool savedListPending_ = false; // the start's read of the saved list has not come in
    RowsDuringRead savedMeanwhile_; // the rows the host changed while the saved list is read
};

// Reads the saved list into the playlist at start-up, every entry: those whose songs are not there
// (a drive not plugged in) are shown, passed over by the walk and written back at the end; those
// there under names that are not UTF-8 are named. A file that cannot be read, is far too large or
// holds no list is told and kept as it is. Read here and now; the program reads it aside
// (UserList::ReadSavedListAside).
void LoadM3u(const QString& fileName);
// Reads an M3U or PLS file the user chose into the playlist, missing files included; here and
// now, as LoadM3u.
void LoadM3uList(const QString& fileName);

} // namespace canterel
