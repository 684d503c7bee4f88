#pragma once

#include "display/Transition.h"
#include "platform/gfx/Surface.h"

#include <QSize>
#include <QString>
#include <atomic>
#include <future>
#include <memory>

namespace canterel {

// The next timed picture, decoded on a pooled thread while the one before it is on show, so that
// the clock never waits on a decode when the picture is due. The same thread also stretches it
// over the window's drawing area, as the background shows it. A decode that is no longer wanted
// is left to finish on its own: the window's thread never waits for it. When asked, it also
// makes the surfaces a transition over the area composes in, so that the window's thread does
// not touch fresh memory when the picture is due.
class PictureAhead {
public:
    struct Picture {
        platform::gfx::Surface fitted;   // scaled down to fit the screen
        platform::gfx::Surface overArea; // stretched over the area; empty when decoded late
        TransitionScratch scratch;       // black, of the area's size; empty unless asked for
    };

    // Starts decoding `path`, scaled down to fit `most`, unless that picture is under way; when
    // it is, for another area (the window was resized), only stretches it again, on a thread too.
    void Prepare(const QString& path, const QSize& most, const QSize& area, bool scratch = false);
    // The picture of `path`: the one decoded ahead when it is that one (its decode finished
    // first), else decoded now, fitted only.
    Picture Take(const QString& path, const QSize& most);

private:
    QString path_;
    QSize most_;
    QSize area_;
    std::shared_future<Picture> decoding_;
    // Counts the areas asked for, so that of several resizes in a row only the last is stretched.
    std::shared_ptr<std::atomic<int>> areasAsked_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace canterel
