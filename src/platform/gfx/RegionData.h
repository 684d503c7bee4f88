#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRegion>
#include <optional>

namespace canterel::platform::gfx {

// Region data as the skin resources store it: a 32-byte header (header size 32, type 1 =
// rectangles, rectangle count, size of the rectangle buffer, bounding rectangle) followed by the
// rectangles, each four little-endian 32-bit values left, top, right, bottom (right and bottom
// exclusive), in pixels.
inline constexpr int RegionHeaderSize = 32;
inline constexpr int RegionRectSize = 16;

// The region the bytes describe, or nothing when they are not well-formed region data (short
// header, wrong header size or type, a count that the buffer cannot hold, a reversed rectangle).
std::optional<QRegion> ParseRegionData(QByteArrayView bytes);

// The region as region data: one rectangle per run of a band, top to bottom, left to right.
QByteArray WriteRegionData(const QRegion& region);

} // namespace canterel::platform::gfx
