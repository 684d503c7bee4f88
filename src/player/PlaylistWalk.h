#pragma once

#include "core/EndAsked.h"
#include "core/ShownNames.h"

#include <QElapsedTimer>

namespace canterel {

class ErrorReport;
class Player;
class SongList;

// A walk of the playlist on its own (next, previous, the end of a song), row by row. A row whose
// file is not there is passed over at the cost of one look at the disk: there is nothing to open,
// and only the song the walk leaves is closed, once. A song that cannot be played is passed over
// without stopping anything. The host learns of both on the player's display once a song plays;
// when nothing plays, the song closes and a box names what was passed over: the first rows of each
// kind and how many there were.
//
// A list may hold hundreds of thousands of such rows (a music drive that is not mounted): the
// window answers meanwhile, and the walk stops where it is when the program is to end (the end
// runs once the walk has returned), or when the host changes the song or the rows in any way (a
// sort or a list loaded of the same length too).
// When the host opens the lyrics editor or starts a recording meanwhile, the walk stops as the end
// of a song does then: the song rewinds and stops.
class PlaylistWalk {
public:
    PlaylistWalk(ErrorReport& report, SongList& list, Player& player);
    PlaylistWalk(const PlaylistWalk&) = delete;
    PlaylistWalk& operator=(const PlaylistWalk&) = delete;

    // True when the walk ends at the row: it plays, or the walk stopped.
    bool Reached(int row, int line = 50);
    // A song that could not be played was passed over (a row whose file is gone is no song).
    bool SongPassedOver() const { return damaged_; }
    // No row played: the song closes and the host learns what was passed over. Nothing once the
    // walk stopped.
    void NothingPlays(int line);

private:
    bool goesOn();
    bool breathe();
    bool hostBegan() const;
    void passNotThere(const QString& path, int line);
    void tellPassedOver();

    // The end asked during the walk runs once it has returned.
    const EventsMidway midway_;
    ErrorReport& report_;
    SongList& list_;
    Player& player_;
    QElapsedTimer sinceBreath_;
    ShownNames passed_;     // every row passed over, in the walk's order
    ShownNames unread_;     // those whose file is there but gave no song, and why when it is known
    ShownFiles gone_;       // those whose file is not there, by their paths
    const quint64 edition_; // the rows as the walk found them
    const bool editorOpen_; // the lyrics editor was open at the walk's start
    const bool recording_;  // a recording ran at the walk's start
    bool damaged_ = false;
    bool first_ = true;
    bool leaving_ = true; // the song the walk leaves is still to be closed
    bool stopped_ = false;
};

} // namespace canterel
