#pragma once

#include "engine/SongList.h"

namespace canterel {

// The playlist window's own rows.
SongList& PlaylistSongList();

// The rows in use: the playlist window's list unless a test has put others in place.
SongList& CurrentSongList();

// Puts `list` in place for the life of the scope and restores the previous one after.
class ScopedSongList {
public:
    explicit ScopedSongList(SongList& list);
    ~ScopedSongList();
    ScopedSongList(const ScopedSongList&) = delete;
    ScopedSongList& operator=(const ScopedSongList&) = delete;

private:
    SongList* previous_;
};

} // namespace canterel
