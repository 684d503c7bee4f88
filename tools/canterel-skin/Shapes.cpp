/*
 * Builds pixel regions row by row for ellipses and capsules, and from rectangles for window
 * outlines. Rows and bands are half open, with the right and bottom edge not included.
 */
#include "Shapes.h"

#include <QtMath>
#include <algorithm>
#include <vector>

namespace canterel::skin {

namespace {

// Adds row y spanning [left, right) once it is not empty.
void addRow(QRegion& region, int y, int left, int right) {
    if (right > left) region += QRect(left, y, right - left, 1);
}

} // namespace

QRegion ellipseRegion(const QRect& box) {
    QRegion region;
    const double a = box.width() / 2.0, b = box.height() / 2.0;
    const double cx = box.x() + a, cy = box.y() + b;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const double t = (y + 0.5 - cy) / b;
        // For a 10 x 10 box at the origin, row 0 has t = -0.9 and dx about 2.18, which gives the
        // pixels 3 to 6.
        const double dx = a * std::sqrt(std::max(0.0, 1.0 - t * t));
        // The first and last rows keep at least their middle pixels so the box stays exact.
        const int left = std::min(int(std::ceil(cx - dx - 0.5)), int(std::floor(cx - 0.5)));
        const int right = std::max(int(std::floor(cx + dx + 0.5)), int(std::ceil(cx + 0.5)));
        addRow(region, y, std::max(left, box.left()), std::min(right, box.right() + 1));
    }
    return region;
}

QRegion capsuleRegion(const QRect& box, double radius) {
    QRegion region;
    // Without the limit of half the shorter side, the corner arcs would overlap.
    const double r = std::min({radius, box.width() / 2.0, box.height() / 2.0});
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const double yc = y + 0.5;
        double inset = 0;
        const double top = box.top() + r, bottom = box.bottom() + 1 - r;
        // Distance beyond the line of the corner centres; zero for the straight rows between,
        // which keep the full width.
        const double d = yc < top ? top - yc : (yc > bottom ? yc - bottom : 0);
        if (d > 0) inset = r - std::sqrt(std::max(0.0, r * r - d * d));
        const int left = box.left() + int(std::floor(inset + 0.5));
        const int right = box.right() + 1 - int(std::floor(inset + 0.5));
        addRow(region, y, left, right);
    }
    return region;
}

QRegion bandsRegion(std::initializer_list<Band> bands, int shiftFromRow, int shift) {
    QRegion region;
    for (const Band& b : bands) {
        const int top = b.top >= shiftFromRow ? b.top + shift : b.top;
        // With row 20 and shift 5, a band 15 to 30 stretches to 35, while one ending at 20 stays.
        const int bottom = b.bottom > shiftFromRow ? b.bottom + shift : b.bottom;
        region += QRect(b.left, top, b.right - b.left, bottom - top);
    }
    return region;
}

} // namespace canterel::skin
