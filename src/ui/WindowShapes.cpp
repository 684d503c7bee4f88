/*
 * Reads region and picture resources and shapes windows by setting a mask. The outlines are worked
 * out from the window's size at the time of the call, so SetRoundedRegion and SetRectRegion have
 * to be called again after a resize. A resource that cannot be read ends as an empty region or a
 * null image.
 */
#include "ui/WindowShapes.h"

#include "platform/gfx/RegionData.h"

#include <QFile>
#include <QWidget>

namespace canterel {

namespace {

QByteArray resourceBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

struct Cut {
    int left, top, right, bottom; // negative values count from the far edge (W or H)
};

// With extent 300, -1 gives 300 and -6 gives 295; zero and above stay as they are.
int place(int value, int extent) {
    return value < 0 ? extent + value + 1 : value;
}

} // namespace

QRegion LoadRegionFromResource(int id) {
    const QByteArray bytes = resourceBytes(QStringLiteral(":/skin/RGN/%1").arg(id));
    if (bytes.size() < 2) return {};
    return platform::gfx::ParseRegionData(bytes).value_or(QRegion());
}

QImage LoadResPicture(int id, const QString& type) {
    // The path has no suffix, so the image format is recognised from the data.
    return QImage::fromData(resourceBytes(QStringLiteral(":/skin/%1/%2").arg(type).arg(id)));
}

QRegion RoundedRegion(int w, int h) {
    // Each cut is (left, top)-(right, bottom), right and bottom exclusive; a value -k stands for
    // W - k + 1 or H - k + 1, so -1 is W (or H) itself.
    static const Cut cuts[] = {// top left
                               {0, 0, 4, 1},
                               {0, 1, 2, 2},
                               {0, 2, 1, 3},
                               // top right
                               {-6, 0, -1, 1},
                               {-4, 1, -1, 2},
                               {-3, 2, -1, 3},
                               {-2, 3, -1, 6},
                               // bottom left
                               {0, -8, 1, -1},
                               {1, -7, 2, -1},
                               {2, -6, 3, -1},
                               {3, -5, 5, -1},
                               {5, -4, 10, -1},
                               {10, -3, 11, -1},
                               {11, -2, 13, -1},
                               // bottom right
                               {-15, -2, -1, -1},
                               {-13, -3, -1, -2},
                               {-12, -4, -1, -3},
                               {-7, -5, -1, -4},
                               {-5, -6, -1, -5},
                               {-4, -7, -1, -6},
                               {-3, -8, -1, -7},
                               {-2, -10, -1, -8}};
    QRegion region(0, 0, w, h);
    // At w = 300 the first top right cut takes x 295 to 299 off row 0, five pixels against four at
    // the top left.
    for (const Cut& c : cuts) {
        const int left = place(c.left, w), right = place(c.right, w);
        const int top = place(c.top, h), bottom = place(c.bottom, h);
        // Skips a cut turned inside out, which could happen if one axis mixed near and far edges;
        // no cut above does. Whatever part of a cut lies outside the rectangle removes nothing.
        if (right > left && bottom > top) region -= QRect(left, top, right - left, bottom - top);
    }
    return region;
}

void SetWindowRegion(QWidget* window, const QRegion& region) {
    if (region.isEmpty())
        window->clearMask();
    else
        window->setMask(region);
    window->update();
}

void SetRoundedRegion(QWidget* window) {
    SetWindowRegion(window, RoundedRegion(window->width(), window->height()));
}

// Sets a real mask instead of clearing it, so a window that grows later stays clipped to the old
// rectangle until its region is set again.
void SetRectRegion(QWidget* window) {
    SetWindowRegion(window, QRegion(0, 0, window->width(), window->height()));
}

} // namespace canterel
