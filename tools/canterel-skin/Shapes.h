#pragma once

#include <QRect>
#include <QRegion>

namespace canterel::skin {

// Pixel regions of the shapes the painters draw: a pixel belongs to a shape when its centre lies
// inside it, so an anti-aliased face drawn in the same box covers the region. The bounding box of
// each region is exactly the box it was made for.
QRegion ellipseRegion(const QRect& box);
QRegion capsuleRegion(const QRect& box, double radius);
// A whole-window outline given as bands (left, top, right, bottom; right and bottom exclusive).
struct Band {
    int left, top, right, bottom;
};
QRegion bandsRegion(std::initializer_list<Band> bands, int shiftFromRow = 1 << 30, int shift = 0);

} // namespace canterel::skin
