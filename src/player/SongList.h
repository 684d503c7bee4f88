#pragma once

#include <QString>

namespace canterel {

// The rows that next and previous walk: the playlist's, or what a test puts in place.
class SongList {
public:
    virtual ~SongList() = default;
    virtual int ListCount() const = 0;
    // The file path of a row; "" outside the list.
    virtual QString ListPath(int index) const = 0;
    // Marks the row the list draws as playing.
    virtual void SetCurrentPlaying(int index) = 0;
};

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
