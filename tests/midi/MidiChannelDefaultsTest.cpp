/*
 * Runs ReadChannelDefaults over hand-made event bytes and checks the program, volume and balance
 * it finds for a channel. Most tests put the bytes straight into MidiFileData, so no track
 * structure is needed; the last one loads a real song through ReadFile. The search goes by raw
 * byte values and not by parsed events, which is why a 0x93 inside a text still marks channel 3 as
 * used. MidiFileData must be filled before the call, and the results are then read from
 * ChannelSettings and SongChannelDefaults.
 */
#include "midi/MidiFixtures.h"
#include "midi/MidiSong.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace canterel;
using namespace canterel::test::midi;

namespace {

// The searches begin after byte 21, so every test song starts with this much of a header.
QByteArray songBytes(const QByteArray& events) {
    // The zeros take up indexes 0 to 21, so the first event byte stands at index 22, the first
    // place the searches look.
    return QByteArray(22, '\0') + events;
}

struct Found {
    qint16 off, instrument, volume, balance;
};

// Looks at index 3 alone, so the status bytes in the cases have 3 as their low half: 0x93, 0xB3
// and 0xC3.
Found scan(const QByteArray& events) {
    MidiSong song;
    song.MidiFileData = songBytes(events);
    song.ReadChannelDefaults();
    const MidiChannelSettings& s = song.ChannelSettings[3];
    return {s.Absent, s.Instrument, s.Volume, s.Balance};
}

} // namespace

TEST(MidiChannelDefaults, ValuesFoundForOneChannel) {
    struct Case {
        const char* name;
        QByteArray events;
        Found expected;
    };
    // Absent is -1 for an unused channel and the index plus one for a used one, so 4 here. A used
    // channel without a usable value shows 0, 100 and 64, while an unused one keeps volume 0.
    const Case cases[] = {
        {"unused channel keeps its values", bytes({0xC3, 5, 0xB3, 7, 90}), {-1, 0, 0, 64}},
        {"all found", bytes({0x93, 60, 1, 0xC3, 5, 0xB3, 7, 90, 0xB3, 10, 30}), {4, 5, 90, 30}},
        {"program 0 passed over", bytes({0x93, 0xC3, 0, 0xC3, 7}), {4, 7, 100, 64}},
        {"only program 0", bytes({0x93, 0xC3, 0}), {4, 0, 100, 64}},
        {"status byte after a program byte passed over",
         bytes({0x93, 0xC3, 0xB3, 7, 90, 0xC3, 25}), {4, 25, 90, 64}},
        {"only a status byte after it", bytes({0x93, 0xC3, 0xB3, 7, 90}), {4, 0, 90, 64}},
        {"volumes 0 and 127 passed over", bytes({0x93, 0xB3, 7, 0, 0xB3, 7, 127}), {4, 0, 100, 64}},
        {"volume after a 127", bytes({0x93, 0xB3, 7, 127, 0xB3, 7, 33}), {4, 0, 33, 64}},
        {"balance 0 looks again", bytes({0x93, 0xB3, 10, 0, 0xB3, 10, 90}), {4, 0, 100, 90}},
        {"balance over 127 clamped", bytes({0x93, 0xB3, 10, 0, 0xB3, 10, 200}), {4, 0, 100, 127}},
        {"lone balance 0 stays 0", bytes({0x93, 0xB3, 10, 0}), {4, 0, 100, 0}},
        {"note byte inside a text counts", bytes({0xFF, 0x01, 1, 0x93}), {4, 0, 100, 64}},
        {"program at the very end", bytes({0x93, 0xC3}), {4, 0, 100, 64}},
    };
    for (const auto& c : cases) {
        const Found f = scan(c.events);
        EXPECT_EQ(f.off, c.expected.off) << c.name;
        EXPECT_EQ(f.instrument, c.expected.instrument) << c.name;
        EXPECT_EQ(f.volume, c.expected.volume) << c.name;
        EXPECT_EQ(f.balance, c.expected.balance) << c.name;
    }
}

TEST(MidiChannelDefaults, SearchesBeginAfterTheHeader) {
    MidiSong song;
    // Three bytes and 19 zeros make 22, so the second program change starts at index 22. The
    // program 9 before it is passed over and 12 is taken.
    song.MidiFileData = bytes({0x90, 0xC0, 9}) + QByteArray(19, '\0') + bytes({0xC0, 12});
    song.ReadChannelDefaults();
    EXPECT_EQ(song.ChannelSettings[0].Absent, 1); // Note On found from the first byte
    EXPECT_EQ(song.ChannelSettings[0].Instrument, 12);
}

TEST(MidiChannelDefaults, DefaultsOfTheUsedChannels) {
    MidiSong song;
    // One flag is set on a used channel and one on an unused channel, to show that the call clears
    // both.
    song.ChannelSettings[2].SendVolume = true;
    song.ChannelSettings[5].SendInstrument = true;
    song.MidiFileData = songBytes(bytes({0x92, 0xC2, 40, 0xB2, 7, 80, 0xB2, 10, 20}));
    song.ReadChannelDefaults();
    const ChannelSetting& d = song.SongChannelDefaults[2];
    EXPECT_EQ(d.Volume, 80);
    EXPECT_EQ(d.Balance, 20);
    EXPECT_EQ(d.Instrument, 40);
    EXPECT_FALSE(song.ChannelSettings[2].SendVolume);
    EXPECT_FALSE(song.ChannelSettings[5].SendInstrument);
    EXPECT_EQ(song.SongChannelDefaults[5].Balance, 64);
}

TEST(MidiChannelDefaults, RealSongUsesItsChannels) {
    const QString path = canterel::test::testData("kar/twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    MidiSong song;
    ASSERT_TRUE(song.ReadFile(path, QString()));
    EXPECT_NE(song.ChannelSettings[9].Absent, -1); // drums
    for (int c = 0; c < MidiChannelCount; ++c) {
        EXPECT_GE(song.ChannelSettings[c].Balance, 0);
        EXPECT_LE(song.ChannelSettings[c].Balance, 127);
    }
}
