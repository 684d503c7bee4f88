// Putting finished frames on the screen: the composed frame, the bare background, and the last
// frame again when the window must be repainted.
#include "display/Lyric.h"

namespace canterel {

namespace {

Lyric::BlitRect Moved(const Lyric::BlitRect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

// Background and lyric strip are composed where they are shown: the background is copied once,
// to the screen, and the strip laid over it there.
void Lyric::Rest() {
    snapshotFromBackground();
    if (!hasSnapshot_) return;
    const BlitRect whole{0, 0, BackgroundSurface.width(), BackgroundSurface.height()};
    const BlitRect dest = TextRect.isWhole() ? whole : TextRect;
    if (!TextSurface.isNull() && BackgroundSurface.holds(dest))
        snapshotParts_.push_back({dest, {0, 0, TextSurface.width(), TextSurface.height()},
                                  TextSurface, Surface::Blit::KeySource});
    presentSnapshot();
}

void Lyric::Restore() {
    if (!BackgroundSurface.isNull()) presenter_.present(presentRect(), BackgroundSurface);
}

void Lyric::Form_Paint() {
    if (!DisplayReady || Drawing) return;
    if (hasSnapshot_)
        presentSnapshot();
    else
        presenter_.present(presentRect(), BackgroundSurface);
}

void Lyric::snapshotFromBackground() {
    snapshotParts_.clear();
    hasSnapshot_ = !BackgroundSurface.isNull();
}

void Lyric::layIntoSnapshot(const BlitRect& dest, const Surface& source, const BlitRect& from) {
    if (const auto cut = BackgroundSurface.clipped(dest, source, from))
        snapshotParts_.push_back({cut->dest, cut->from, source, Surface::Blit::Plain});
}

void Lyric::clearSnapshot() {
    snapshotParts_.clear();
    hasSnapshot_ = false;
}

// A strip covers all the last one drew only where it stands in the same place at the same size.
// Elsewhere (the font was fitted anew, the strip moved) the frame is shown whole, so that the
// last strip's lines, its descenders below the new strip too, give way to the background.
void Lyric::presentStrip(const BlitRect& at, const Surface& strip) {
    const bool samePlace = stripShown_ && stripShown_->left == at.left &&
                           stripShown_->top == at.top && stripShown_->right == at.right &&
                           stripShown_->bottom == at.bottom;
    stripShown_ = at;
    if (samePlace)
        presenter_.present(at, strip);
    else
        presentSnapshot();
}

void Lyric::presentSnapshot() {
    if (!hasSnapshot_) return;
    const BlitRect at = presentRect();
    const bool stretched = BackgroundSurface.width() != at.right - at.left ||
                           BackgroundSurface.height() != at.bottom - at.top;
    if (stretched) {
        // The frame is scaled as a whole where it is shown: it is composed first.
        Surface frame = BackgroundSurface;
        for (const SnapshotPart& part : snapshotParts_)
            frame.blt(part.dest, part.source, part.from, part.mode);
        presenter_.present(at, frame);
        return;
    }
    presenter_.present(at, BackgroundSurface);
    for (const SnapshotPart& part : snapshotParts_)
        presenter_.present(Moved(part.dest, at.left, at.top), part.source, part.from, part.mode);
}

} // namespace canterel
