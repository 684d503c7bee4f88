#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <vector>

namespace canterel {

// Where a window first stands when no place of it was kept: on the work area `area`, clear of
// the player's window `player` where there is room, else clear of the player's buttons
// (`buttons`), else over as few of them as it can; then over as little as it can of the
// program's other windows shown (`others`: the karaoke window, the playlist); as large as
// `wanted` where there is room, no smaller than `minimum`, and nearest the player among places
// alike. Sizes and places are of the window's frame, in the screen's pixels; with no player (an
// empty rectangle) the window stands in the middle of the area.
QRect FirstPlace(QSize wanted, QSize minimum, const QRect& area, const QRect& player,
                 const std::vector<QRect>& buttons, const std::vector<QRect>& others = {});

// The editor's least size (8505 by 4800 twips), where its captions ask no more.
inline constexpr QSize EditorLeastSize(567, 320);

// The room made for a window manager's frame before the window is shown, from the height of a
// line of the window's menu font: a title bar of two lines and a thin border.
QMargins FrameAllowance(int menuLine);

} // namespace canterel
