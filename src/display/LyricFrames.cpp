// Putting finished frames on the screen: the composed frame, the bare background, and the last
// frame again when the window must be repainted.
#include "display/Lyric.h"

namespace canterel {

// The frame starts as a shared copy of the background, so only the lyric strip costs a copy;
// the snapshot shares the finished frame.
void Lyric::Rest() {
    BackBuffer = BackgroundSurface;
    if (!TextSurface.isNull()) BackBuffer.blt(TextRect, TextSurface, {}, Surface::Blit::KeySource);
    presenter_.present(presentRect(), BackBuffer);
    SnapshotSurface = BackBuffer;
}

void Lyric::Restore() {
    if (!BackgroundSurface.isNull()) presenter_.present(presentRect(), BackgroundSurface);
}

void Lyric::Form_Paint() {
    if (!DisplayReady || Drawing) return;
    presenter_.present(presentRect(),
                       SnapshotSurface.isNull() ? BackgroundSurface : SnapshotSurface);
}

} // namespace canterel
