// Putting finished frames on the screen: the composed frame, the bare background, and the last
// frame again when the window must be repainted.
#include "display/Lyric.h"

namespace canterel {

void Lyric::Rest() {
    BackBuffer = Surface(drawWidth(), drawHeight());
    BackBuffer.blt({}, BackgroundSurface, {});
    if (!TextSurface.isNull()) BackBuffer.blt(TextRect, TextSurface, {}, Surface::Blit::KeySource);
    const BlitRect shown = presentRect();
    presenter_.present(shown, BackBuffer);
    SnapshotSurface = Surface(drawWidth(), shown.bottom - shown.top);
    SnapshotSurface.blt({}, BackgroundSurface, {});
    if (!TextSurface.isNull())
        SnapshotSurface.blt(TextRect, TextSurface, {}, Surface::Blit::KeySource);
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
