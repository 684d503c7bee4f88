#pragma once

#include "platform/gfx/Surface.h"

#include <QSize>
#include <QString>
#include <future>

namespace canterel {

// The next timed picture, decoded on a thread of its own while the one before it is on show, so
// that the clock never waits on a decode when the picture is due.
class PictureAhead {
public:
    // Starts decoding `path`, scaled down to fit `most`, unless that picture is under way.
    void Prepare(const QString& path, const QSize& most);
    // The picture of `path` fitted to `most`: the one decoded ahead when it is that one (its
    // decode finished first), else decoded now.
    platform::gfx::Surface Take(const QString& path, const QSize& most);

private:
    QString path_;
    QSize most_;
    std::future<platform::gfx::Surface> decoding_;
};

} // namespace canterel
