// The CD+G seek: the rebuilt screen equals the screen a replay from the start shows at the
// same packet, forward and backward, on the real songs and on small hand-made files.
#include "display/CdgReplay.h"

#include "CdgTestFiles.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::graphics;
using test::makeFile;

class NoHost : public CdgReplayHost {
public:
    std::int64_t NowMs() override { return 0; }
};

// A tile block of colour `c1` over colour 0 at (row, column), a full pattern.
CdgPacket tile(int row, int column, std::uint8_t c1) {
    return graphics(6, {0, c1, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                        0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15});
}

// A colour table whose entries are all (r, g) = (a, b) except entry e.
CdgPacket colourTable(bool low, std::uint8_t a, std::uint8_t b) {
    CdgPacket packet = graphics(low ? 30 : 31);
    for (int k = 0; k < 8; ++k) {
        packet.bytes[static_cast<size_t>(4 + 2 * k)] = static_cast<std::uint8_t>((a + k) & 0x3F);
        packet.bytes[static_cast<size_t>(5 + 2 * k)] = b;
    }
    return packet;
}

// Two screens with one model: the one the seek rebuilds and one replayed from the start.
struct SeekFixture {
    explicit SeekFixture(const CdgPacketFile& f) : file(f) {}

    // Both screens replay linearly up to (not including) `packet`.
    void playTo(std::int32_t packet) {
        for (std::int32_t p = 0; p < packet; ++p)
            seeking.Execute(file.CdgPackets[static_cast<size_t>(p)], true);
        replay.SetCurrentPacket(packet);
    }

    // The reference: a fresh screen with every packet before `packet` applied.
    void expectSameAsLinearTo(std::int32_t packet) {
        CdgScreenPicture picture;
        CdgScreen linear(picture);
        for (std::int32_t p = 0; p < packet; ++p)
            linear.Execute(file.CdgPackets[static_cast<size_t>(p)], true);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(seeking.CDGPalette(i), linear.CDGPalette(i)) << "palette entry " << i;
        EXPECT_EQ(seeking.CdgBorderColor(), linear.CdgBorderColor());
        // Inside the border: the tiles under the border are painted over on screen.
        for (int y = 12; y < CdgScreen::Height - 12; ++y)
            for (int x = 6; x < CdgScreen::Width - 6; ++x)
                ASSERT_EQ(seeking.Pixel(x, y), linear.Pixel(x, y)) << x << "," << y;
    }

    const CdgPacketFile& file;
    CdgScreenPicture picture;
    CdgScreen seeking{picture};
    NoHost host;
    CdgReplay replay{file, seeking, host};
};

TEST(CdgSeekTest, ForwardPastAMemoryPresetStartsAtThePresetWithItsColours) {
    const CdgPacketFile file = makeFile(
        400, {{0, graphics(1, {0, 0})},
              {1, colourTable(true, 10, 5)},
              {2, colourTable(false, 20, 7)},
              {10, tile(3, 4, 2)},
              {20, colourTable(true, 30, 9)},
              {100, graphics(1, {4, 0})}, // the full-screen preset the seek starts from
              {101, graphics(1, {4, 3})}, // a repeat, not a preset
              {110, tile(5, 6, 11)},
              {200, graphics(2, {0x2A})}, // border in entry 10: entry 2 of the high table
              {300, tile(7, 8, 3)}});
    SeekFixture f(file);
    f.playTo(50);
    f.replay.SeekRebuild(300);
    EXPECT_EQ(f.replay.CurrentPacket(), 301);
    f.expectSameAsLinearTo(301);
    EXPECT_EQ(f.seeking.CdgBorderColor(), CdgScreen::CDGColorIndex(22, 7));
}

TEST(CdgSeekTest, ForwardWithoutAPresetBetweenGoesOnFromTheCurrentScreen) {
    const CdgPacketFile file = makeFile(
        300, {{0, graphics(1, {0, 0})}, {1, colourTable(true, 10, 5)}, {10, tile(1, 1, 1)},
              {150, tile(2, 2, 2)}, {250, tile(3, 3, 3)}});
    SeekFixture f(file);
    f.playTo(100);
    f.replay.SeekRebuild(250);
    f.expectSameAsLinearTo(251);
    f.replay.SeekRebuild(250); // the packet already current: nothing changes
    EXPECT_EQ(f.replay.CurrentPacket(), 251);
}

TEST(CdgSeekTest, BackwardToTheStartShowsTheSongsFirstPacketOnly) {
    const CdgPacketFile file = makeFile(
        300, {{5, colourTable(true, 10, 5)}, {10, tile(1, 1, 1)}, {150, tile(2, 2, 2)}});
    SeekFixture f(file);
    f.playTo(200);
    f.replay.SeekRebuild(file.CdgTimeIndex[0].Packet);
    EXPECT_EQ(f.replay.CurrentPacket(), 6);
    f.expectSameAsLinearTo(6);
}

TEST(CdgSeekTest, TheIndexEntryOfATimeIsTheFirstGraphicsAtOrAfterIt) {
    const CdgPacketFile file =
        makeFile(30000, {{300, tile(1, 1, 1)}, {27000, tile(2, 2, 2)}, {27001, tile(3, 3, 3)}});
    SeekFixture f(file);
    EXPECT_EQ(f.replay.EntryAtOrAfter(0)->Packet, 300);
    EXPECT_EQ(f.replay.EntryAtOrAfter(90.0f)->Packet, 27000);
    EXPECT_EQ(f.replay.EntryAtOrAfter(90.001f)->Packet, 27001);
    // Past the last graphics there is none to land on.
    EXPECT_FALSE(f.replay.EntryAtOrAfter(90.01f));
    EXPECT_FALSE(f.replay.EntryAtOrAfter(500.0f));
}

// A seek past the last graphics, from before it, from its packet and from the end already
// reached: the screen every packet leaves, the replay past the last packet.
TEST(CdgSeekTest, ASeekPastTheLastGraphicsShowsTheScreenTheSongEndsOn) {
    const CdgPacketFile file = makeFile(
        400, {{0, graphics(1, {0, 0})}, {1, colourTable(true, 10, 5)}, {10, tile(1, 1, 1)},
              {100, graphics(1, {3, 0})}, {150, tile(2, 2, 2)}, {300, tile(3, 3, 3)},
              {400, tile(4, 4, 4)}});
    const auto end = static_cast<std::int32_t>(file.CdgPackets.size());
    for (const std::int32_t from : {0, 50, 200, 400, end}) {
        SCOPED_TRACE(from);
        SeekFixture f(file);
        f.playTo(from);
        f.replay.SeekToEnd();
        EXPECT_EQ(f.replay.CurrentPacket(), end);
        f.expectSameAsLinearTo(end);
    }
}

// What lies outside the inner area after a seek: every cell of the grid (border tiles too), the
// border colour, the palette and where the picture stands, against a replay from the start.
void expectWholeScreenAsLinear(SeekFixture& f) {
    const std::int32_t packet = f.replay.CurrentPacket();
    CdgScreenPicture picture;
    CdgScreen linear(picture);
    linear.ClearScreen();
    for (std::int32_t p = 0; p < packet; ++p)
        linear.Execute(f.file.CdgPackets[static_cast<size_t>(p)], true);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(f.seeking.CDGPalette(i), linear.CDGPalette(i)) << "palette entry " << i;
    EXPECT_EQ(f.seeking.CdgBorderColor(), linear.CdgBorderColor());
    EXPECT_EQ(f.picture.Position(), picture.Position());
    for (int y = 0; y < CdgScreen::Height; ++y)
        for (int x = 0; x < CdgScreen::Width; ++x)
            ASSERT_EQ(f.seeking.Pixel(x, y), linear.Pixel(x, y)) << x << "," << y;
}

// A song that draws in the border tiles, scrolls them into view and paints the border in the
// transparent colour. Jumps between any two moments, after a replay from the start up to the first:
// the seek keeps nothing that a later moment drew, nor misses what an earlier one left beside a
// full-screen preset.
TEST(CdgSeekTest, ASeekLeavesTheWholeScreenAsAReplayFromTheStart) {
    const CdgPacketFile file = makeFile(
        700, {{0, graphics(1, {0, 0})},
              {1, colourTable(true, 10, 5)},
              {2, colourTable(false, 20, 7)},
              {5, graphics(2, {3})},
              {10, tile(17, 5, 2)},          // in the bottom border row
              {20, tile(4, 4, 3)},
              {100, graphics(1, {4, 0})},    // the page the seeks rebuild from
              {110, tile(0, 7, 11)},         // in the top border row
              {120, tile(6, 6, 3)},
              {200, graphics(24, {0, 0x00, 0x21})}, // rows move up one, offset 1
              {250, colourTable(true, 40, 9)},
              {260, graphics(28)},                  // the border in entry 0
              {300, tile(8, 8, 2)},
              {400, graphics(1, {2, 0})},
              {450, tile(17, 9, 4)},
              {500, graphics(24, {0, 0x20, 0x00})}, // columns move right, offset 0
              {600, tile(9, 9, 5)}});
    // Graphics packets, as the time index gives them.
    const std::int32_t moments[] = {5, 10, 100, 110, 120, 200, 250, 260, 300, 400, 450, 500, 600};
    for (const std::int32_t from : moments)
        for (const std::int32_t to : moments) {
            if (from == to) continue;
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            SeekFixture f(file);
            f.seeking.ClearScreen();
            f.playTo(from);
            f.replay.SeekRebuild(to);
            expectWholeScreenAsLinear(f);
        }
}

// Forward and backward jumps between song positions in seconds, checked against the replay
// from the start.
void seekAround(const QString& name, std::initializer_list<std::pair<double, double>> jumps) {
    const QString path = test::testData("cdg/" + name);
    if (path.isEmpty()) GTEST_SKIP() << "shared test media missing";
    CdgPacketFile file;
    ASSERT_EQ(file.Load(path), CdgLoadResult::Loaded);
    for (const auto& [from, to] : jumps) {
        SCOPED_TRACE(QStringLiteral("%1: %2 s -> %3 s").arg(name).arg(from).arg(to).toStdString());
        SeekFixture f(file);
        f.playTo(static_cast<std::int32_t>(from * CdgPacketsPerSecond));
        const std::int32_t target = f.replay.EntryAtOrAfter(static_cast<float>(to)).value().Packet;
        f.replay.SeekRebuild(target);
        f.expectSameAsLinearTo(f.replay.CurrentPacket());
        if (to > from) {
            EXPECT_EQ(f.replay.CurrentPacket(), target + 1);
        } else {
            EXPECT_LE(f.replay.CurrentPacket(), target + 1);
        }
    }
}

TEST(CdgSeekTest, RealSongsSeekForwardAndBackLikeALinearReplay) {
    seekAround(QStringLiteral("Weatherly - Danny Boy.cdg"),
               {{0, 60}, {10, 30}, {60, 20}, {120, 0}, {200, 210}, {60, 59}});
    seekAround(QStringLiteral("sample_project_04.cdg"), {{0, 40}, {50, 5}, {20, 25}});
}

// A seek that stops short of the graphics at packet 6000, due after the audio's end, to 3 s: from
// the song's start, from before and on the last graphics before them, from between, from them and
// from past them, the screen the packets before them leave, the replay at the time asked.
TEST(CdgSeekTest, ASeekShortOfTheNextGraphicsShowsTheScreenBeforeThem) {
    const CdgPacketFile file = makeFile(
        9000, {{0, graphics(1, {0, 0})}, {1, colourTable(true, 10, 5)}, {10, tile(1, 1, 1)},
               {100, graphics(1, {3, 0})}, {150, tile(2, 2, 2)}, {6000, tile(3, 3, 3)},
               {6001, graphics(1, {5, 0})}, {6002, tile(4, 4, 4)}});
    const auto end = static_cast<std::int32_t>(file.CdgPackets.size());
    for (const std::int32_t from : {0, 50, 150, 151, 3000, 6000, 6001, 6003, end}) {
        SCOPED_TRACE(from);
        SeekFixture f(file);
        f.playTo(from);
        f.replay.SeekShortOf(6000, 3.0f);
        EXPECT_EQ(f.replay.CurrentPacket(), 900);
        f.expectSameAsLinearTo(900);
    }
}

} // namespace
} // namespace canterel
