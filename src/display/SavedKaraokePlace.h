#pragma once

#include "display/LyricWindowPosition.h"

#include <QPoint>
#include <QRect>
#include <optional>

namespace canterel {

// The player's and the playlist's heights together where they are not there to be measured, in
// twips: the karaoke window's height when none is stored.
inline constexpr qint32 StackedWindowsTwips = 4800;

// Whether this is a first run: neither the player's nor the playlist's place is stored.
bool FirstRunPlaces();

// The karaoke window's place as its load reads it from the settings, in twips
// (LyricWindowPosition): `player` is the player's top-left corner, by which the window stands on
// a first run, kept on `workArea`; `stackedHeight` the player's and the playlist's heights
// together, the height when none is stored. All in twips.
TwipBounds StoredLyricBounds(QPoint player, qint32 stackedHeight, const QRect& workArea);

// The karaoke window's saved place in pixels, which the start brings within reach with the other
// windows' (StartFrames); none on a first run, when the window stands by the player wherever it
// is put.
std::optional<QRect> SavedKaraokeFrame(qint32 stackedHeight);

} // namespace canterel
