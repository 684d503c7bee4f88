#pragma once

#include <QPoint>
#include <optional>

class QWindow;

namespace canterel::platform::gfx {

// Where the X server has the window's top left corner on the screen, asked of the server itself.
// Right after a window is shown again the toolkit's record may still hold the place it read
// while the window manager was framing the window (the frame's corner at the screen's origin);
// the server knows where the window stands. In the toolkit's logical pixels, as the window's own
// geometry and the cursor are, whatever the desktop's scale. Nothing without an X server
// (offscreen, Wayland).
std::optional<QPoint> ServerWindowOrigin(const QWindow& window);

} // namespace canterel::platform::gfx
