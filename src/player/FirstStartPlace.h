#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace canterel {

// What stands with the player at a first start: the playlist under it and the karaoke window left
// of it, and the editor, which is to find a place clear of the player's controls when it opens.
struct FirstStartGroup {
    QSize player;
    std::vector<QRect> controls; // what a click acts on, in the player's pixels
    int listHeight = 0;
    int karaokeWidth = 0;
    QSize editorLeast; // the editor's least frame; empty: no editor to make room for
};

// Where the player first stands on a screen of `screen` with the work area `area`: centred and
// 2820 twips right of the middle, moved by as little as it takes to keep the player, its playlist
// and the karaoke window on the work area. Where an editor of its least size could then stand
// nowhere clear of the player's controls (a small screen, as 960x540), the group stands at the
// work area's top, which leaves the editor the room below the player.
QPoint PlayerFirstPlace(const QRect& screen, const QRect& area, const FirstStartGroup& group);

} // namespace canterel
