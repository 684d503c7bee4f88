/*
 * Converts region data to a QRegion and back, both ways through the same little-endian helpers.
 * The bytes hold exclusive right and bottom edges while QRect's are inclusive, so reading takes
 * one off and writing adds it back.
 */
#include "platform/gfx/RegionData.h"

#include <QtEndian>

namespace canterel::platform::gfx {

namespace {

constexpr quint32 RectanglesType = 1;

qint32 readInt(QByteArrayView bytes, qsizetype offset) {
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

void appendInt(QByteArray& out, qint32 value) {
    char buffer[4];
    qToLittleEndian<qint32>(value, buffer);
    out.append(buffer, 4);
}

} // namespace

std::optional<QRegion> ParseRegionData(QByteArrayView bytes) {
    // readInt checks no bounds, so this length test has to come before the header is read.
    if (bytes.size() < RegionHeaderSize) return std::nullopt;
    if (readInt(bytes, 0) != RegionHeaderSize || quint32(readInt(bytes, 4)) != RectanglesType)
        return std::nullopt;
    // Unsigned, so a count with its top bit set is huge rather than negative and fails the next
    // test. Dividing there avoids an overflowing product: 64 bytes hold (64 - 32) / 16 = 2
    // rectangles.
    const qint64 count = quint32(readInt(bytes, 8));
    if (count > (bytes.size() - RegionHeaderSize) / RegionRectSize) return std::nullopt;
    QRegion region;
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype at = RegionHeaderSize + i * RegionRectSize;
        const qint32 left = readInt(bytes, at), top = readInt(bytes, at + 4);
        const qint32 right = readInt(bytes, at + 8), bottom = readInt(bytes, at + 12);
        // A reversed rectangle refuses the whole input; one without width or height is merely left
        // out.
        if (right < left || bottom < top) return std::nullopt;
        if (right > left && bottom > top)
            region += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return region;
}

QByteArray WriteRegionData(const QRegion& region) {
    QByteArray out;
    const QRect bound = region.boundingRect();
    const auto count = qint32(region.rectCount());
    out.reserve(RegionHeaderSize + count * RegionRectSize);
    appendInt(out, RegionHeaderSize);
    appendInt(out, RectanglesType);
    appendInt(out, count);
    appendInt(out, count * RegionRectSize);
    for (qint32 v : {bound.left(), bound.top(), bound.right() + 1, bound.bottom() + 1})
        appendInt(out, region.isEmpty() ? 0 : v);
    for (const QRect& r : region) {
        for (qint32 v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            appendInt(out, v);
    }
    return out;
}

} // namespace canterel::platform::gfx
