#pragma once

#include "core/GroupReach.h"

#include <QRect>
#include <QString>
#include <vector>

class QWidget;

// Where the player and playlist windows stand from one run to the next: the registry values
// "player position" (left, top, width, height in twips, then "1"/"0" for the playlist window
// and "1"/"0" for the controls window shown) and "userlist position" (left, top, width, height);
// with the controls window's "eq position" (left, top) and the karaoke window's place, the places
// the start gives the windows.
namespace canterel {

// Whether the playlist window and the controls window are to be shown; restored at start-up
// and written back at exit.
extern bool ListShown;
extern bool ControlsShown;

inline const QString PlayerPositionValue = QStringLiteral("player position");
inline const QString UserListPositionValue = QStringLiteral("userlist position");
inline const QString EqPositionValue = QStringLiteral("eq position");

// Where the player, the playlist, the controls window and the karaoke window go at a start, in
// pixels: their saved places, kept as they are where the user can get at them all on the screens
// there are now, and else brought onto one, the windows docked to the player with it and clear of
// the other windows (GroupReach.h). Each window's load takes its own. A window with no saved
// place, or one of the wrong form, has none; so has the player when there is none (a controls
// window made alone, as the tools and tests make it), and the karaoke window on a first run.
GroupFrames StartFrames(const QWidget* player);

// Moves the player as "player position" says and sets ListShown and ControlsShown from it; with
// no value, puts it at its first place (PlayerFirstPlace: centred on the screen shifted 2820
// twips to the right, kept on the work area with the windows around it, and clear of the room an
// editor needs beside `controls`, what a click acts on in the player's pixels) and shows the
// playlist. The place is the start's (StartFrames). A value of the wrong form throws, after
// moving the window when its first two fields are whole numbers.
void RestorePlayerPosition(QWidget& player, const std::vector<QRect>& controls = {});

// Places the playlist window as "userlist position" says (at the start's place, StartFrames),
// or under the player with its width and 3000 twips high, kept on the work area, when there is no
// value. Throws on a value of the wrong form.
void RestoreListPosition(QWidget& list, const QWidget& player);

// The text of "userlist position" for the playlist window where it stands now.
QString ListPositionText(const QWidget& list);

// The text of "player position" for the player where it stands now.
QString PlayerPositionText(const QWidget& player);

} // namespace canterel
