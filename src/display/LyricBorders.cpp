// The karaoke window's skin frame: laid along the window's edges in a window, hidden in full
// screen, where the window takes the plain rectangle as its shape.
#include "display/Lyric.h"
#include "ui/WindowShapes.h"

namespace canterel {

void Lyric::LyricBorders(bool hidden) {
    if (hidden)
        frame_.Hide();
    else
        frame_.Lay(size());
    update();
    if (hidden) SetRectRegion(this);
}

} // namespace canterel
