/*
 * Checks the byte form of a region in both directions: the exact output of WriteRegionData, how
 * ParseRegionData reads it back, and the input that parsing refuses. ints() spells out the data as
 * little-endian 32-bit values, eight for the header and four for each rectangle.
 */
#include "platform/gfx/RegionData.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace canterel::platform::gfx;

namespace {

QByteArray ints(std::initializer_list<qint32> values) {
    QByteArray out;
    for (qint32 v : values) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    return out;
}

} // namespace

TEST(RegionData, WritesHeaderThenRectangles) {
    QRegion region(QRect(2, 3, 10, 4));
    region += QRect(0, 7, 5, 1);
    const QByteArray bytes = WriteRegionData(region);
    ASSERT_EQ(bytes.size(), 32 + 2 * 16);
    // Header size 32, type 1, 2 rectangles, 32 bytes of them, then the bounds 0, 3, 12, 8. Right
    // and bottom are exclusive: x 2 with width 10 gives right 12.
    EXPECT_EQ(bytes.left(32), ints({32, 1, 2, 32, 0, 3, 12, 8}));
    EXPECT_EQ(bytes.mid(32), ints({2, 3, 12, 7, 0, 7, 5, 8}));
}

TEST(RegionData, RoundTripKeepsEveryPixel) {
    QRegion region(QRect(0, 0, 40, 30), QRegion::Ellipse);
    region -= QRect(10, 10, 5, 5);
    const auto back = ParseRegionData(WriteRegionData(region));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, region);
}

TEST(RegionData, ReadsRectanglesInAnyOrderAndOverlapping) {
    // The first rectangle lies lower than the second and shares pixel (5, 5) with it; the third
    // lies wholly inside the second.
    const QByteArray bytes =
        ints({32, 1, 3, 48, 0, 0, 10, 10}) + ints({5, 5, 10, 10, 0, 0, 6, 6, 4, 0, 5, 1});
    const auto region = ParseRegionData(bytes);
    ASSERT_TRUE(region.has_value());
    QRegion expected(5, 5, 5, 5);
    expected += QRect(0, 0, 6, 6);
    expected += QRect(4, 0, 1, 1);
    EXPECT_EQ(*region, expected);
}

TEST(RegionData, RefusesMalformedData) {
    // The count beyond the data promises 2 rectangles with only one following; the huge count, -1,
    // is 4294967295 when read unsigned; the reversed rectangle has left 5 and right 4.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"two bytes", QByteArray("\x20\x00", 2)},
        {"short header", ints({32, 1, 0, 0, 0, 0, 0})},
        {"header size", ints({28, 1, 0, 0, 0, 0, 0, 0})},
        {"type", ints({32, 2, 0, 0, 0, 0, 0, 0})},
        {"count beyond the data", ints({32, 1, 2, 32, 0, 0, 1, 1, 0, 0, 1, 1})},
        {"huge count", ints({32, 1, -1, 0, 0, 0, 0, 0})},
        {"reversed rectangle", ints({32, 1, 1, 16, 0, 0, 1, 1, 5, 0, 4, 1})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseRegionData(c.bytes).has_value()) << c.what;
}

TEST(RegionData, EmptyRegionHasNoRectangles) {
    const QByteArray bytes = WriteRegionData(QRegion());
    EXPECT_EQ(bytes, ints({32, 1, 0, 0, 0, 0, 0, 0}));
    const auto back = ParseRegionData(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->isEmpty());
}
