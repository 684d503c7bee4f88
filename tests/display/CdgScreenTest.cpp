/*
 * Feeds hand-made CD+G packets to a screen and checks what they leave in its grid of colour
 * indices, its palette, its border colour and the picture it paints on. Small builders make a
 * packet, and a test passes it either to Execute or straight to one instruction's method, then
 * reads back grid cells or painted pixels. Grid calls take the column before the row and count
 * tiles from 0 but pixels and lines from 1, while tile packets carry the row first. Palette
 * colours hold red in the low byte, the reverse of QRgb, so 0x0000FF is painted as red.
 */
#include "cdg/CdgScreen.h"

#include "CdgTestFiles.h"

#include <gtest/gtest.h>
#include <vector>

using namespace canterel;

namespace {

// The data goes in from byte 4 on, and the channel is written to byte 23, behind the sixteen data
// bytes.
CdgPacket packet(std::uint8_t instruction, std::initializer_list<std::uint8_t> data,
                 std::uint8_t channel = 0) {
    CdgPacket p = test::graphics(instruction, data);
    p.bytes[23] = channel;
    return p;
}

CdgPacket tile(std::uint8_t instruction, std::uint8_t c0, std::uint8_t c1, std::uint8_t row,
               std::uint8_t column, std::uint8_t lineBits, std::uint8_t channel = 0) {
    CdgPacket p = packet(instruction, {c0, c1, row, column}, channel);
    // Bytes 8 to 19 hold one pattern per tile line. Bit 0x20 is the leftmost of the six pixels and
    // 0x01 the rightmost; a set bit picks c1, a clear one c0.
    for (int r = 0; r < 12; ++r)
        p.bytes[static_cast<size_t>(8 + r)] = lineBits;
    return p;
}

struct Fixture : ::testing::Test {
    // The picture must be declared before the screen, which is constructed on it.
    CdgScreenPicture picture;
    CdgScreen screen{picture};
    int refreshes = 0;
    void SetUp() override {
        picture.SetRefreshHandler([this] { ++refreshes; });
    }
    std::uint32_t palette(int i) { return screen.CDGPalette(i); }
    QRgb at(int x, int y) { return picture.Image().pixel(x, y); }
};

} // namespace

// Each channel has four bits spread over two six-bit bytes: red in the upper four bits of b0,
// green in the lower two of b0 and the upper two of b1, blue in the lower four of b1. For b0 =
// 0x30 red is 12, and 12 x 17 = 204. A byte above 63 throws.
TEST(CdgColorIndex, TwelveBitsScaledBySeventeen) {
    const struct {
        int b0, b1;
        std::uint32_t rgb;
    } cases[] = {{0x3F, 0x3F, 0xFFFFFF}, {0x3C, 0x00, 0x0000FF}, {0x03, 0x30, 0x00FF00},
                 {0x00, 0x0F, 0xFF0000}, {0x30, 0x00, 204},      {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CdgScreen::CDGColorIndex(c.b0, c.b1), c.rgb) << c.b0 << "," << c.b1;
    EXPECT_EQ(CdgScreen::CDGRowData(5), QStringLiteral("000101"));
    EXPECT_THROW(CdgScreen::CDGColorIndex(64, 0), std::out_of_range);
}

TEST_F(Fixture, TileBlockSetsColoursByBitAndXorUndoesItself) {
    // 0x2A is 101010, so pixels 1, 3 and 5 take colour 9 and the even ones colour 3.
    screen.TileBlock(tile(6, 3, 9, 1, 1, 0x2A));
    for (int line = 1; line <= 12; ++line)
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(screen.CDGColorGrid(1, 1, k, line), k % 2 ? 9 : 3);

    CdgScreenPicture otherPicture;
    CdgScreen other(otherPicture);
    other.SetCDGColorGrid(2, 3, 4, 5, 7);
    // 0x15 is 010101, so pixel 4 is combined with colour 10: 7 xor 10 gives 13, and the same
    // packet again gives 13 xor 10 = 7. Cells that began at 0 return to 0 likewise.
    const CdgPacket xorPacket = tile(38, 5, 10, 3, 2, 0x15);
    other.TileBlockToGrid(xorPacket);
    EXPECT_NE(other.CDGColorGrid(2, 3, 4, 5), 7);
    other.TileBlockToGrid(xorPacket);
    EXPECT_EQ(other.CDGColorGrid(2, 3, 4, 5), 7);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(other.CDGColorGrid(2, 3, k, 1), 0);
}

TEST_F(Fixture, ChannelsOtherThanZeroAndOneWaitForTheirSwitch) {
    const CdgPacket p = tile(6, 0, 4, 2, 2, 63, 2);
    screen.TileBlock(p);
    EXPECT_EQ(screen.CDGColorGrid(2, 2, 1, 1), 0);
    screen.SetShowChannel(2, true);
    screen.TileBlock(p);
    EXPECT_EQ(screen.CDGColorGrid(2, 2, 1, 1), 4);
    screen.TileBlock(tile(6, 0, 6, 3, 3, 63, 1));
    EXPECT_EQ(screen.CDGColorGrid(3, 3, 1, 1), 6);
}

// The grid ends at row 17 and column 49, but a six-bit field can say up to 63.
TEST_F(Fixture, TileBlocksPastTheGridChangeNothing) {
    for (std::uint8_t row : {18, 63})
        for (std::uint8_t column : {1, 50, 63}) {
            if (row < 18 && column < 50) continue;
            screen.TileBlock(tile(6, 1, 2, row, column, 63));
            screen.TileBlock(tile(38, 1, 2, row, column, 0x2A));
            screen.TileBlockToGrid(tile(6, 1, 2, row, column, 0x2A));
        }
    for (int y = 0; y < CdgScreen::Height; ++y)
        for (int x = 0; x < CdgScreen::Width; ++x)
            ASSERT_EQ(screen.Pixel(x, y), 0);
}

TEST_F(Fixture, OneColourLineIsDrawnEvenWhenUnchanged) {
    // Changing the palette entry alone repaints nothing: pixel (12, 12), just right of the tile,
    // also has index 0 and stays black below.
    screen.SetCDGPalette(0, 0x0000FF);
    screen.TileBlock(tile(6, 0, 1, 1, 1, 0)); // cells already 0: still drawn
    EXPECT_EQ(at(6, 12), qRgb(255, 0, 0));
    EXPECT_EQ(at(11, 23), qRgb(255, 0, 0));
    EXPECT_EQ(at(12, 12), qRgb(0, 0, 0));
}

// A preset fills columns 1 to 48 and rows 1 to 16; row 0, row 17, column 0 and column 49 keep what
// they held.
TEST_F(Fixture, MemoryPresetLeavesTheBorderTiles) {
    screen.SetCDGColorGrid(0, 5, 1, 1, 2);
    screen.MemoryPreset(packet(1, {5, 0}), false);
    EXPECT_EQ(screen.CDGColorGrid(1, 1, 1, 1), 5);
    EXPECT_EQ(screen.CDGColorGrid(48, 16, 6, 12), 5);
    EXPECT_EQ(screen.CDGColorGrid(0, 5, 1, 1), 2);
    EXPECT_EQ(screen.CDGColorGrid(49, 5, 1, 1), 0);
    EXPECT_EQ(screen.CDGColorGrid(5, 0, 1, 1), 0);
    EXPECT_EQ(screen.CDGColorGrid(5, 17, 1, 1), 0);
}

TEST_F(Fixture, RepeatedMemoryPresetsAreSkipped) {
    // The second data byte is the repeat count. Execute acts on a preset only when it is 0, as the
    // next packet shows.
    screen.Execute(packet(1, {5, 3}), false);
    EXPECT_EQ(screen.CDGColorGrid(1, 1, 1, 1), 0);
    screen.Execute(packet(1, {5, 0}), false);
    EXPECT_EQ(screen.CDGColorGrid(1, 1, 1, 1), 5);
}

TEST_F(Fixture, ScrollsMoveColumnsAndRows) {
    for (int c = 0; c < 50; ++c)
        screen.SetCDGColorGrid(c, 0, 1, 1, c % 16);
    // 0x10 in the second data byte moves the columns right, and 0x30 in the third leaves the rows
    // alone. After two moves column 0 holds old column 48 and column 2 holds old column 0; a move
    // to the left would have left 2 and 4 there.
    screen.ScrollCopy(packet(24, {0, 0x10, 0x30}), false);
    screen.ScrollCopy(packet(24, {0, 0x10, 0x30}), false);
    EXPECT_EQ(screen.CDGColorGrid(0, 0, 1, 1), 48 % 16);
    EXPECT_EQ(screen.CDGColorGrid(2, 0, 1, 1), 0);

    // 0x20 moves the columns left, and the freed column 49 is filled with colour 4 instead of
    // wrapping round.
    screen.ScrollPreset(packet(20, {4, 0x20, 0x30}), false);
    for (int line = 1; line <= 12; ++line)
        EXPECT_EQ(screen.CDGColorGrid(49, 8, 3, line), 4);

    // Rows moving down wrap from 17 to 0 with a copy, while a preset fills the freed row 0 with
    // its colour.
    screen.SetCDGColorGrid(10, 17, 2, 2, 9);
    screen.ScrollCopy(packet(24, {0, 0x30, 0x10}), false);
    EXPECT_EQ(screen.CDGColorGrid(10, 0, 2, 2), 9);
    screen.ScrollPreset(packet(20, {7, 0x30, 0x10}), false);
    for (int c = 0; c < 50; ++c)
        EXPECT_EQ(screen.CDGColorGrid(c, 0, 1, 1), 7);
}

TEST_F(Fixture, SmoothScrollOffsetsMoveThePicture) {
    picture.SetGeometry(2, 2, 600, 432, 20);
    // The low bits are pixel offsets, multiplied by the scale and subtracted from the picture's
    // place: x is 0 - 3 x 2 = -6 and y is 20 - 5 x 2 = 10. Offsets of 0 bring it back to (0, 20).
    screen.ScrollCopy(packet(24, {0, 0x03, 0x05}), false);
    EXPECT_EQ(picture.Position(), QPoint(-6, 10));
    screen.ScrollCopy(packet(24, {0, 0x00, 0x00}), false);
    EXPECT_EQ(picture.Position(), QPoint(0, 20));
    picture.SetGeometry(1, 1, 300, 216, 0);
    screen.ScrollPreset(packet(20, {0, 0x30, 0x02}), false);
    EXPECT_EQ(picture.Position(), QPoint(0, -2));
}

TEST_F(Fixture, BorderKeepsItsColourThroughColourTableLoads) {
    CdgPacket table = packet(30, {0x3F, 0x3F, 0x3C, 0x00});
    screen.LoadColorTable(table, true, true);
    EXPECT_EQ(palette(0), 0xFFFFFFu);
    EXPECT_EQ(palette(1), 0x0000FFu);
    screen.Execute(packet(28, {1}), true); // transparent colour: palette entry 0
    EXPECT_EQ(screen.CdgBorderColor(), 0xFFFFFFu);
    screen.Execute(packet(2, {1}), true);
    EXPECT_EQ(screen.CdgBorderColor(), 0x0000FFu);
    // This load turns entry 1 green and entry 0 black. The border stays red because it keeps the
    // colour it was given, not the entry's number.
    screen.LoadColorTable(packet(30, {0, 0, 0x03, 0x30}), true, true);
    EXPECT_EQ(screen.CdgBorderColor(), 0x0000FFu);
    EXPECT_EQ(at(0, 100), qRgb(255, 0, 0));
    EXPECT_EQ(at(150, 100), qRgb(0, 0, 0)); // inner pixels take the new palette entry 0
}

// The border is 8 pixels wide on the left, 7 on the right, 14 high at the top and 13 at the
// bottom, so it reaches past the outer tiles of 6 by 12. Both sides of each edge are probed.
TEST_F(Fixture, BorderCoversItsAreaAtScaleOne) {
    screen.DrawBorder(0xFFFFFF);
    const QRgb white = qRgb(255, 255, 255);
    for (int x : {0, 7, 293, 299})
        EXPECT_EQ(at(x, 100), white) << x;
    for (int x : {8, 292})
        EXPECT_NE(at(x, 100), white) << x;
    for (int y : {0, 13, 203, 215})
        EXPECT_EQ(at(150, y), white) << y;
    for (int y : {14, 202})
        EXPECT_NE(at(150, y), white) << y;
    EXPECT_GT(refreshes, 0);
}

TEST_F(Fixture, PixelsLandOnTheirScaledRectangles) {
    picture.SetGeometry(2, 2, 600, 432, 20);
    screen.SetCDGPalette(3, 0xFFFFFF);
    CdgPacket p = tile(6, 0, 3, 1, 1, 0);
    p.bytes[8 + 8] = 0x02; // CD+G pixel (10, 20): tile (1, 1), line 9, fifth pixel
    screen.TileBlock(p);
    const QRgb white = qRgb(255, 255, 255);
    // At scale 2 the pixel fills columns 20 to 21 and rows 40 to 41; the points just outside must
    // stay dark.
    EXPECT_EQ(at(20, 40), white);
    EXPECT_EQ(at(21, 41), white);
    EXPECT_NE(at(22, 40), white);
    EXPECT_NE(at(19, 40), white);
    EXPECT_NE(at(20, 42), white);
}

// At a scale with halves, pixel x begins at x times the scale rounded half to even and ends
// where the next begins: pixels 12 to 17 hold columns 18-19, 20, 21, 22-23, 24-25 and 26. A pixel
// drawn alone and the whole screen redrawn put every pixel on the same columns, so that no column
// keeps a colour from before.
TEST_F(Fixture, PixelsTileThePictureAtAScaleWithHalves) {
    picture.SetGeometry(1.5f, 1.5f, 450, 324, 20);
    screen.SetCDGPalette(1, 0xFFFFFF);
    screen.TileBlock(tile(6, 0, 1, 1, 2, 0x28)); // pixels 12 and 14 of lines 12 to 23
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // Pixel 13 begins at 19.5, rounded to 20, and pixel 15 at 22.5, rounded to 22. Pixel 12
    // therefore covers columns 18 and 19, and pixel 14 only column 21.
    const std::vector<QRgb> drawn{white, white, black, white, black, black, black, black, black};
    const int line = 20; // CD+G line 13
    for (int x = 18; x < 27; ++x)
        EXPECT_EQ(at(x, line), drawn[static_cast<size_t>(x - 18)]) << x;
    screen.RedrawScreen();
    for (int x = 18; x < 27; ++x)
        EXPECT_EQ(at(x, line), drawn[static_cast<size_t>(x - 18)]) << "redrawn " << x;
}

TEST_F(Fixture, ScreenBitmapHasTheDocumentedLayout) {
    screen.SetCDGColorGrid(0, 0, 1, 1, 5);
    screen.SetCDGColorGrid(0, 0, 2, 1, 10);
    screen.SetCDGPalette(5, 0x112233);
    const QByteArray bitmap = BuildScreenBitmap(screen);
    // The header takes 40 bytes and the sixteen palette entries 64. A row of 300 four-bit pixels
    // is 150 bytes, padded to 152, and 216 rows make 32832.
    ASSERT_EQ(bitmap.size(), 40 + 64 + 32832);
    EXPECT_EQ(static_cast<std::uint8_t>(bitmap[0]), 40);
    EXPECT_EQ(static_cast<std::uint8_t>(bitmap[14]), 4);
    const char* pixels = bitmap.constData() + 104;
    // Rows are stored bottom up, so the top one starts at 215 x 152 = 32680. The left pixel of a
    // pair is in the high half of the byte: 5 and 10 give 0x5A. Byte 150 of the row is padding.
    EXPECT_EQ(static_cast<std::uint8_t>(pixels[32680]), 0x5A);
    EXPECT_EQ(static_cast<std::uint8_t>(pixels[32680 + 150]), 0);
    const char* entry = bitmap.constData() + 40 + 5 * 4;
    // Entries are stored blue, green, red, zero. The explicit length keeps the closing zero byte
    // in the comparison.
    EXPECT_EQ(QByteArray(entry, 4), QByteArray("\x11\x22\x33\x00", 4));
    EXPECT_EQ(ScreenBitmapToImage(bitmap).pixel(0, 0), qRgb(0x33, 0x22, 0x11));
}

TEST_F(Fixture, FullRedrawStretchesOnlyWhenScaled) {
    screen.SetCDGPalette(2, 0x00FF00);
    // TileBlockToGrid changes only the model, so the tile, whose top left pixel is (150, 96),
    // shows after RedrawScreen. At a vertical scale of 1.25 its top moves to 96 x 1.25 = 120,
    // which puts row 121 inside it and row 118 above it.
    screen.TileBlockToGrid(tile(6, 0, 2, 8, 25, 63));
    screen.RedrawScreen();
    EXPECT_EQ(at(150, 96), qRgb(0, 255, 0));
    picture.SetGeometry(1, 1.25f, 300, 270, 20);
    screen.RedrawScreen();
    EXPECT_EQ(at(150, 121), qRgb(0, 255, 0));
    EXPECT_EQ(at(150, 118), qRgb(0, 0, 0));
}

TEST_F(Fixture, ClearScreenBlanksModelAndPicture) {
    screen.SetCDGPalette(3, 0xFFFFFF);
    screen.DrawBorder(0xFFFFFF);
    screen.TileBlock(tile(6, 3, 3, 4, 4, 63));
    screen.ClearScreen();
    EXPECT_EQ(screen.CdgBorderColor(), 0u);
    EXPECT_EQ(palette(3), 0u);
    EXPECT_EQ(screen.CDGColorGrid(4, 4, 1, 1), 0);
    for (int y = 0; y < picture.Height(); y += 7)
        for (int x = 0; x < picture.Width(); x += 7)
            ASSERT_EQ(at(x, y), qRgb(0, 0, 0));
}

TEST(CdgScreenRobustness, RandomPacketsStayInsideTheGrid) {
    CdgScreenPicture picture;
    picture.SetGeometry(1.37f, 2.11f, 411, 456, 20);
    CdgScreen screen(picture);
    // With all sixteen channels switched on, no tile packet is dropped for its channel.
    for (int c = 0; c < 16; ++c)
        screen.SetShowChannel(c, true);
    // The fixed seed gives the same packets on each run; the unsigned arithmetic wraps by
    // definition.
    std::uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        CdgPacket p;
        for (auto& b : p.bytes) {
            state = state * 1664525 + 1013904223;
            b = static_cast<std::uint8_t>(state >> 24);
        }
        // The command and instruction overwrite random bytes, so each packet is a graphics packet
        // and the nine instructions take turns.
        p.bytes[0] = 9;
        const std::uint8_t instructions[] = {1, 2, 6, 20, 24, 28, 30, 31, 38};
        p.bytes[1] = instructions[i % 9];
        NormalizePacket(p);
        screen.Execute(p, i % 3 != 0);
    }
    // Nothing is compared: the test passes when no packet throws or crashes.
    SUCCEED();
}
