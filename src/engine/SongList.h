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
    // Changes whenever rows are added, removed, reordered or given another path: a walk that
    // lets the window run sees that the rows it walks are no longer the rows it found.
    virtual quint64 Edition() const = 0;
};

} // namespace canterel
