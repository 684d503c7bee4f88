/*
 * Hands out the list of rows in use through one pointer, which starts at an adapter over the
 * playlist window's list control; a scope swaps the pointer and puts it back.
 */
#include "player/SongList.h"

#include "ui/Forms.h"
#include "playlist/UserList.h"

namespace canterel {

namespace {

// The playlist window's list control.
class PlaylistRows final : public SongList {
public:
    int ListCount() const override { return list().ListCount(); }
    QString ListPath(int index) const override { return list().ListPath(index); }
    void SetCurrentPlaying(int index) override { list().SetCurrentPlaying(index); }
    quint64 Edition() const override { return list().Edition(); }

private:
    static FlatList& list() { return form<UserList>().MMLISTA(); }
};

SongList*& inUse() {
    static SongList* current = &PlaylistSongList();
    return current;
}

} // namespace

SongList& PlaylistSongList() {
    static PlaylistRows playlist;
    return playlist;
}

SongList& CurrentSongList() {
    return *inUse();
}

ScopedSongList::ScopedSongList(SongList& list) : previous_(inUse()) {
    // previous_ already holds the old list here; nested scopes must end in reverse order, and
    // `list` must outlive its scope.
    inUse() = &list;
}

ScopedSongList::~ScopedSongList() {
    inUse() = previous_;
}

} // namespace canterel
