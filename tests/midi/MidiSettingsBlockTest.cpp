// The channel settings block in a song file, byte for byte: written, replaced, removed and read
// back whole or not at all.
#include "midi/MidiSettingsBlock.h"

#include "support/TestData.h"

#include <QFile>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Channel 3 available, transposition -6, volume 100, centre balance, instrument 25; the rest
// unavailable with the reader's starting values.
SettingsBlockLines someLines() {
    SettingsBlockLines lines;
    for (ChannelSetting& line : lines)
        line = {0, 64, 0, 0, -6};
    lines[3] = {100, 64, 25, 1, -6};
    return lines;
}

QByteArray expectedBlock() {
    QByteArray block = "\r\n#CTRMidi\r\n";
    for (int c = 0; c < 16; ++c)
        block += c == 3
                     ? QByteArray("ch03=1,-6,100,64,25\r\n\r\n")
                     : "ch" + QByteArray::number(c).rightJustified(2, '0') + "=0,-6,0,64,0\r\n\r\n";
    return block + "#End CTRMidi\r\n";
}

// A real song's bytes: any byte value may stand before the block.
QByteArray songBytes() {
    QFile file(test::testData(QStringLiteral("kar/twinkle.kar")));
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
}

TEST(MidiSettingsBlock, SavingIntoASongWithoutABlockAppendsItAfterEveryByte) {
    const QByteArray song = songBytes();
    const QByteArray block = SettingsBlockBytes(someLines());
    EXPECT_EQ(block, expectedBlock());
    const QByteArray saved = FileWithSettingsBlock(song, block);
    EXPECT_EQ(saved, song + block);
    EXPECT_EQ(MidiDataBeforeSettings(saved), song) << "the synthesizer gets the song exactly";
    EXPECT_EQ(SettingsBlockText(saved), block.mid(2, block.size() - 2 - 14));
}

TEST(MidiSettingsBlock, SavingAgainKeepsOneBlockAndGrowsTheGapByOneLineEnd) {
    const QByteArray song = songBytes();
    const QByteArray once = FileWithSettingsBlock(song, expectedBlock());
    SettingsBlockLines changed = someLines();
    changed[3].Volume = 7;
    const QByteArray twice = FileWithSettingsBlock(once, SettingsBlockBytes(changed));
    EXPECT_EQ(twice.count("#CTRMidi"), 1);
    EXPECT_EQ(twice.size(), once.size() + 2 - 2); // one more CR LF, "100" became "7"
    EXPECT_TRUE(twice.startsWith(song + "\r\n\r\n#CTRMidi"));
    EXPECT_TRUE(twice.contains("ch03=1,-6,7,64,25\r\n"));
}

TEST(MidiSettingsBlock, RemovingKeepsEveryByteBeforeTheMarker) {
    const QByteArray song = songBytes();
    const QByteArray saved = FileWithSettingsBlock(song, expectedBlock());
    EXPECT_EQ(FileWithoutSettingsBlock(saved), song + "\r\n");
    EXPECT_EQ(FileWithoutSettingsBlock(song), std::nullopt) << "no block: nothing to remove";
}

TEST(MidiSettingsBlock, WhatFollowsTheBlockSurvivesWhenItIsMoreThanALineEnd) {
    const QByteArray song = songBytes();
    const QByteArray after = "LYRICSBEGIN some other block LYRICSEND";
    const QByteArray withTail = song + expectedBlock() + after;
    const QByteArray block = SettingsBlockBytes(someLines());
    EXPECT_EQ(FileWithSettingsBlock(withTail, block), song + "\r\n" + block + after);
    EXPECT_EQ(FileWithoutSettingsBlock(withTail), song + "\r\n" + after);
    // A short rest (a stray line end) is dropped by a save and kept by a removal.
    const QByteArray shortTail = song + expectedBlock() + "\r\n";
    EXPECT_EQ(FileWithSettingsBlock(shortTail, block), song + "\r\n" + block);
    EXPECT_EQ(FileWithoutSettingsBlock(shortTail), song + "\r\n\r\n");
}

TEST(MidiSettingsBlock, ABlockIsReadWhole) {
    const std::optional<SettingsBlockLines> lines = ParseSettingsBlock(
        SettingsBlockText(FileWithSettingsBlock(songBytes(), SettingsBlockBytes(someLines()))));
    ASSERT_TRUE(lines);
    const ChannelSetting& three = (*lines)[3];
    EXPECT_EQ(three.On, 1);
    EXPECT_EQ(three.Transpose, -6);
    EXPECT_EQ(three.Volume, 100);
    EXPECT_EQ(three.Balance, 64);
    EXPECT_EQ(three.Instrument, 25);
    EXPECT_EQ((*lines)[15].On, 0);
    EXPECT_EQ((*lines)[15].Transpose, -6);
}

TEST(MidiSettingsBlock, ABlockWithAnyLineBrokenIsIgnoredWhole) {
    const QByteArray good = SettingsBlockText(expectedBlock());
    const struct {
        const char* what;
        QByteArray from, to;
    } cases[] = {
        {"a channel line missing", "ch15=0,-6,0,64,0\r\n", ""},
        {"the last line end missing", "ch15=0,-6,0,64,0\r\n\r\n", "ch15=0,-6,0,64,0"},
        {"a field missing", "ch07=0,-6,0,64,0", "ch07=0,-6,0,64"},
        {"an empty value", "ch07=0,-6,0,64,0", "ch07="},
        {"a volume that is no number", "ch03=1,-6,100,", "ch03=1,-6,loud,"},
        {"an instrument that is no number", "64,25\r\n", "64,\r\n"},
        {"a transposition that is no number", "ch09=0,-6,", "ch09=0,x,"},
    };
    EXPECT_TRUE(ParseSettingsBlock(good));
    for (const auto& c : cases) {
        QByteArray broken = good;
        broken.replace(c.from, c.to);
        ASSERT_NE(broken, good) << c.what;
        EXPECT_FALSE(ParseSettingsBlock(broken)) << c.what;
    }
    QByteArray textOn = good;
    textOn.replace("ch03=1,", "ch03=yes,");
    ASSERT_TRUE(ParseSettingsBlock(textOn)) << "an 'on' without a number counts as 0";
    EXPECT_EQ((*ParseSettingsBlock(textOn))[3].On, 0);
}

// A switched-off channel's volume to come back at stands in a sixth field, which readers of five
// fields pass over: written only where it is set, read back, and ignored when it is no number.
TEST(MidiSettingsBlock, ASixthFieldKeepsTheVolumeOfASwitchedOffChannel) {
    SettingsBlockLines lines = someLines();
    lines[9] = {0, 64, 0, 1, -6, 110};
    const QByteArray block = SettingsBlockBytes(lines);
    QByteArray expected = expectedBlock();
    expected.replace("ch09=0,-6,0,64,0\r\n", "ch09=1,-6,0,64,0,110\r\n");
    EXPECT_EQ(block, expected);
    const std::optional<SettingsBlockLines> read = ParseSettingsBlock(SettingsBlockText(block));
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[9].SwitchedOffVolume, 110);
    EXPECT_EQ((*read)[9].Volume, 0);
    EXPECT_EQ((*read)[9].On, 1);
    EXPECT_EQ((*read)[3].SwitchedOffVolume, std::nullopt);

    QByteArray other = SettingsBlockText(block);
    other.replace(",110\r\n", ",loud\r\n");
    ASSERT_TRUE(ParseSettingsBlock(other));
    EXPECT_EQ((*ParseSettingsBlock(other))[9].SwitchedOffVolume, std::nullopt);
}

TEST(MidiSettingsBlock, WhereTheMidiDataEnds) {
    EXPECT_EQ(SettingsBlockPoint("MThd"), -3);
    EXPECT_EQ(SettingsBlockPoint("MThd....\r\n#CTRMidi\r\n"), 8);
    // The last block counts: an earlier one stays part of what comes before.
    const QByteArray twoBlocks = "MThd\r\n#CTRMidi\r\n#End CTRMidi\r\n\r\n#CTRMidi\r\nch";
    EXPECT_EQ(MidiDataBeforeSettings(twoBlocks), twoBlocks.left(twoBlocks.lastIndexOf("\r\n#CTR")));
    EXPECT_EQ(SettingsBlockText(twoBlocks), QByteArray()) << "its end marker comes first";
}

} // namespace
} // namespace canterel
