#include "display/PictureLayout.h"

#include "platform/shell/UserFile.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>

namespace canterel {

namespace {

using platform::gfx::BlitRect;
using platform::gfx::Surface;

// Copies of the picture at its own size from the top-left corner, row by row; the last column
// and row are cut, not scaled. An area that is an exact multiple of the picture also visits the
// edge itself, where the tile is empty and draws nothing.
void TilePicture(Surface& target, const Surface& picture) {
    const int w = target.width(), h = target.height();
    const int pw = picture.width(), ph = picture.height();
    for (int y = 0; y <= h; y += ph) {
        for (int x = 0; x <= w; x += pw) {
            BlitRect dest{x, y, x + pw, y + ph};
            BlitRect source{0, 0, pw, ph};
            if (dest.right > w) source.right = (dest.right = w) - dest.left;
            if (dest.bottom > h) source.bottom = (dest.bottom = h) - dest.top;
            target.blt(dest, picture, source);
        }
    }
}

// A JPEG file ends with its end-of-image marker (some writers add a few bytes after it); one
// without it was cut short, and the decoder would fill the missing part with grey.
bool JpegComplete(QFile& file) {
    constexpr qint64 Tail = 4096;
    const qint64 at = file.pos();
    file.seek(std::max<qint64>(0, file.size() - Tail));
    const bool complete = file.readAll().contains("\xff\xd9");
    return file.seek(at) && complete;
}

} // namespace

void LayoutPicture(Surface& target, const Surface& picture, int layout) {
    if (target.isNull() || picture.isNull()) return;
    if (layout == Stretch) {
        target.blt({}, picture, {});
    } else if (layout == Tile) {
        TilePicture(target, picture);
    } else {
        const BlitRect corner{0, 0, std::min(picture.width(), target.width()),
                              std::min(picture.height(), target.height())};
        target.blt(corner, picture, corner);
    }
}

Surface LoadPicture(const QString& path, const QSize& most) {
    QFile file;
    if (!platform::OpenUserFile(file, path)) return {};
    QImageReader reader(&file);
    if (reader.format() == "jpeg" && !JpegComplete(file)) return {};
    const QImage image = reader.read();
    return image.isNull() ? Surface() : FitToScreen(image, most);
}

Surface FitToScreen(QImage image, const QSize& most) {
    if (most.isValid() && (image.width() > most.width() || image.height() > most.height()))
        image = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Surface(image);
}

} // namespace canterel
