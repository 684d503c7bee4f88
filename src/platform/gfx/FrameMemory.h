#pragma once

#include <QImage>

namespace canterel::platform::gfx {

// A new 32-bit picture of this size, its pixels not yet set. A picture as large as a window's
// frame lies in huge pages where the system offers them: memory the process touches for the
// first time is costly to hand out page by page (on a virtual machine most of all), and a
// full-screen window makes several such frames while it opens.
QImage NewFrameImage(int width, int height);

} // namespace canterel::platform::gfx
