#pragma once

#include "platform/gfx/Surface.h"

#include <QRect>
#include <functional>
#include <optional>

namespace canterel::platform::gfx {

// The picture a window shows: finished frames are blitted into it at the window's client
// coordinates, and the window is asked to repaint the rectangle that changed. It stands for the
// screen surface with a clipper bound to the window: a frame that reaches past the window's edge
// is cut at the edge.
class Presenter {
public:
    using Repaint = std::function<void(const QRect&)>;

    explicit Presenter(Repaint repaint = {}) : repaint_(std::move(repaint)) {}

    // A picture of the client size, black; what was shown is gone. Its memory is kept when the
    // size stays.
    void resize(int width, int height);
    const Surface& screen() const { return screen_; }

    // Shows sourceRect of source at destRect (all zero: the whole of either), stretched when the
    // sizes differ; with KeySource the source's key colour leaves what is shown there. Same-size
    // frames are clipped to the window; a refused blit shows nothing. The very picture shown
    // again at the same place, with nothing shown since, is not copied again: the window is only
    // asked to repaint it.
    bool present(const BlitRect& destRect, const Surface& source, const BlitRect& sourceRect = {},
                 Surface::Blit mode = Surface::Blit::Plain);

private:
    // The last copy: where, from where, the source's picture and the screen's picture after it
    // (each picture's key changes whenever its pixels are written).
    struct Shown {
        BlitRect dest, from;
        qint64 source = 0, screen = 0;
        Surface::Blit mode = Surface::Blit::Plain;
        bool operator==(const Shown&) const;
    };

    Surface screen_;
    Repaint repaint_;
    std::optional<Shown> shown_;
};

} // namespace canterel::platform::gfx
