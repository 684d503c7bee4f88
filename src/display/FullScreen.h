#pragma once

#include "display/KaraokeBounds.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;

namespace canterel {

// A karaoke window covers a whole monitor, and which one went there (both false when it went to
// a monitor other than the primary one).
extern bool FullScreen;
extern bool FullScreenIsCdg;
extern bool FullScreenIsLyric;
// A click on the full-screen window has brought the player up over it.
extern bool FullScreenPlayerUp;

// Where the windows stood before full screen, in twips.
using SavedBounds = KaraokeRect;
extern SavedBounds SavedKaraokeBounds;
extern SavedBounds SavedListBounds;
extern qint32 SavedPlayerLeft;
extern qint32 SavedPlayerTop;

// No window at full screen and no bounds saved, as at start.
void ResetFullScreenState();

// The smallest size the user can drag a karaoke window to, in pixels.
inline constexpr int KaraokeMinWidth = 301;
inline constexpr int KaraokeMinHeight = 253;

// Switches the karaoke window in use (the CD+G window in CD+G mode, else the lyrics window)
// between its own place and covering the monitor the "fullscreen monitor" setting names, above
// every other window. Both karaoke windows move on both ways; leaving puts them, the playlist
// and the player back where they stood.
void ToggleFullScreen();

// Where a click on the full-screen window puts the player and a shown playlist: the player
// centred on the pointer's x with its top at the pointer, kept on `screen`; the playlist below
// it, or above it where below has no room.
struct PlayerUpPlace {
    QPoint player;
    QPoint list;
};
PlayerUpPlace PlacePlayerAtPointer(QPoint pointer, const QRect& screen, QSize player, QSize list);

// A left click on the full-screen karaoke window `window`: the first brings the player (and the
// shown playlist) up at the pointer, above the karaoke window; the next puts the karaoke window
// back on top. Outside full screen it does nothing.
void FullScreenClick(QWidget& window);

} // namespace canterel
