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

void Lyric::snapshotFromBackground(const BlitRect& next) {
    const bool unchanged = !SnapshotSurface.isNull() &&
                           SnapshotSurface.image().cacheKey() == snapshotKey_ &&
                           BackgroundSurface.image().cacheKey() == snapshotBackgroundKey_;
    if (unchanged) {
        for (const BlitRect& part : snapshotParts_) {
            const bool again = part.left == next.left && part.top == next.top &&
                               part.right == next.right && part.bottom == next.bottom;
            if (!again) SnapshotSurface.bltClipped(part, BackgroundSurface, part);
        }
    } else {
        SnapshotSurface = BackgroundSurface; // shared until a part is laid in
    }
    snapshotParts_.clear();
    snapshotBackgroundKey_ = BackgroundSurface.image().cacheKey();
    snapshotKey_ = SnapshotSurface.image().cacheKey();
}

void Lyric::layIntoSnapshot(const BlitRect& dest, const Surface& source, const BlitRect& from) {
    SnapshotSurface.bltClipped(dest, source, from);
    snapshotParts_.push_back(dest);
    snapshotKey_ = SnapshotSurface.image().cacheKey();
}

} // namespace canterel
