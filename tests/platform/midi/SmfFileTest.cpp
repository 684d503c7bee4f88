/*
 * Tests the reading and writing of standard MIDI files, mostly on songs put together byte by byte:
 * chunk() wraps track data with its true length, header() goes in front, and readSmf gives either
 * a file or an error text. Tempo maps are checked in both directions, from ticks to seconds and
 * back. Sample files then cover malformed and real songs, and a song written as one track is read
 * back and compared with its source event by event. Limits on event count and an end signal during
 * reading are checked too.
 */
#include "platform/midi/SmfFile.h"

#include "platform/shell/EndSignals.h"
#include "support/TestData.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

using namespace canterel::platform::midi;

namespace {

// Writes the three header fields as 16-bit numbers, high byte first. Nothing checks them against
// the tracks that follow, which is how the tests make headers that lie.
QByteArray header(int format, int tracks, int division) {
    // The length 8 is given because the text holds zero bytes, at the first of which it would
    // otherwise end.
    QByteArray h("MThd\0\0\0\6", 8);
    for (int v : {format, tracks, division}) {
        h.append(static_cast<char>((v >> 8) & 0xFF));
        h.append(static_cast<char>(v & 0xFF));
    }
    return h;
}

// The length is that of the data, in four bytes, high byte first. A chunk with a wrong length is
// made by cutting it afterwards.
QByteArray chunk(const QByteArray& data) {
    QByteArray c("MTrk");
    const auto n = static_cast<quint32>(data.size());
    for (int i = 3; i >= 0; --i)
        c.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    return c + data;
}

// Takes ints so that byte values above 127 can be written plainly in the lists.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The deltas are 0x60 = 96, then 0x81 0x00 = 1 x 128 + 0 = 128, then 16, so the last note stands
// at tick 240. The text's 200 bytes need a length of two bytes, as one holds no more than 127.
TEST(SmfFile, ResolvesRunningStatusLongMetaLengthsAndAbsoluteTicks) {
    QByteArray text(200, 'x');
    const QByteArray track = bytes({0x00, 0x90, 60, 100, 0x60, 62, 100}) // running status
                             + bytes({0x81, 0x00, 0xFF, 0x01}) + encodeVarLen(200) + text +
                             bytes({0x10, 64, 0}) // running status goes on after the meta
                             + bytes({0x00, 0xFF, 0x2F, 0x00});
    const auto result = readSmf(header(0, 1, 96) + chunk(track));
    ASSERT_TRUE(result.file) << result.error.toStdString();
    const auto& events = result.file->tracks.at(0);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1].tick, 0x60u);
    EXPECT_EQ(events[1].status, 0x90);
    EXPECT_EQ(events[2].tick, 0x60u + 128u);
    EXPECT_TRUE(events[2].isMeta(MetaText));
    EXPECT_EQ(events[2].data, text);
    EXPECT_EQ(events[3].status, 0x90);
    EXPECT_EQ(events[3].tick, 0x60u + 128u + 16u);
    EXPECT_FALSE(events[3].isNoteOn()); // velocity 0
}

TEST(SmfFile, TempoMapFollowsEveryChangeOverAbsoluteTicks) {
    // 120 bpm, then 240 bpm at tick 960 (2 s), then 60 bpm at tick 1920 (2.5 s).
    TempoMap map(480, {{0, 500000}, {1920, 1000000}, {960, 250000}});
    // The changes are given out of order, so the map has to sort them. The first 960 ticks are two
    // beats of 0.5 s, ending at 1.0 s; the next 960 are two of 0.25 s, ending at 1.5 s; tick 2400
    // is one beat of 1 s further, at 2.5 s.
    EXPECT_DOUBLE_EQ(map.secondsAt(480), 0.5);
    EXPECT_DOUBLE_EQ(map.secondsAt(960), 1.0);
    EXPECT_DOUBLE_EQ(map.secondsAt(1440), 1.25);
    EXPECT_DOUBLE_EQ(map.secondsAt(1920), 1.5);
    EXPECT_DOUBLE_EQ(map.secondsAt(2400), 2.5);
    // The cast makes 1500.5 into 1500 on both sides, so whole ticks are compared.
    for (double tick : {0.0, 480.0, 1000.0, 1500.5, 1920.0, 5000.0})
        EXPECT_NEAR(map.tickAt(map.secondsAt(static_cast<std::uint32_t>(tick))),
                    static_cast<std::uint32_t>(tick), 1e-9);
    EXPECT_DOUBLE_EQ(map.tickAt(1.25), 1440);
}

TEST(SmfFile, SmpteDivisionCountsFramesNotBeats) {
    // The high byte 0xE7 is -25 as a signed byte and the low byte 0x28 is 40, which gives 1000
    // ticks a second. The tempo of 250000 must have no effect.
    TempoMap map(0xE728, {{0, 250000}}); // 25 frames of 40 ticks per second
    EXPECT_DOUBLE_EQ(map.secondsAt(1000), 1.0);
    EXPECT_DOUBLE_EQ(map.tickAt(1.0), 1000);
}

TEST(SmfFile, LengthIsTheLastTickOfAnyTrack) {
    // This track sets 0x07A120 = 500000 microseconds a beat and ends at tick 0. The other has two
    // deltas of 0x83 0x60 = 3 x 128 + 96 = 480, so the length must come from its end at tick 960.
    const QByteArray t0 = bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00});
    const QByteArray t1 = bytes(
        {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x83, 0x60, 0xFF, 0x2F, 0x00}); // two beats
    const auto result = readSmf(header(1, 2, 480) + chunk(t0) + chunk(t1));
    ASSERT_TRUE(result.file);
    EXPECT_DOUBLE_EQ(result.file->lengthSeconds(), 1.0);
}

TEST(SmfFile, FormatTwoTracksFollowOneAnother) {
    const QByteArray t = bytes({0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0});
    const auto result = readSmf(header(2, 2, 480) + chunk(t) + chunk(t));
    ASSERT_TRUE(result.file);
    // Each track is 480 ticks long, so the second one's events are moved on by 480 and the whole
    // is 960 ticks, one second at the default tempo.
    EXPECT_EQ(result.file->tracks[1].front().tick, 480u);
    EXPECT_DOUBLE_EQ(result.file->lengthSeconds(), 1.0);
}

TEST(SmfFile, HeadersThatLieFailClearly) {
    const QByteArray track = chunk(bytes({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}));
    struct Case {
        const char* name;
        QByteArray data;
    };
    // The rows each break one rule. The cut track keeps its declared length while a byte is
    // missing, the delta has five bytes where the format allows four, and the last meta event
    // declares 127 bytes with none after it.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not midi", QByteArray("not a midi file")},
        {"short header", QByteArray("MThd\0\0\0\6\0\1", 10)},
        {"more tracks declared", header(1, 3, 96) + track},
        {"format 0 with two tracks", header(0, 2, 96) + track + track},
        {"track longer than the file", header(0, 1, 96) + track.left(track.size() - 1)},
        {"data byte without status", header(0, 1, 96) + chunk(bytes({0x00, 60, 100}))},
        {"five-byte delta", header(0, 1, 96) + chunk(bytes({0x81, 0x81, 0x81, 0x81, 0x01}))},
        {"meta length past the track", header(0, 1, 96) + chunk(bytes({0x00, 0xFF, 0x01, 0x7F}))},
        {"division 0", header(0, 1, 0) + track},
    };
    for (const auto& c : cases) {
        const auto result = readSmf(c.data);
        EXPECT_FALSE(result.file) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
    }
}

// Notes in running status, three bytes an event, spread over two tracks: the cap counts the
// events of the whole file, and the file at the cap still reads.
TEST(SmfFile, AFileOfMoreEventsThanAnySongIsRefused) {
    // The first note takes four bytes and each later one three, as its status is left out, so
    // `count` notes take 3 * count + 1 bytes. The velocity alternates between 100 and 0, which
    // starts and ends the note in turn.
    const auto notes = [](std::size_t count) {
        QByteArray data = bytes({0x00, 0x90, 60, 100});
        data.reserve(static_cast<qsizetype>(3 * count + 1));
        for (std::size_t i = 1; i < count; ++i)
            data.append(bytes({0x00, 60, static_cast<int>(i % 2) * 100}));
        return chunk(data);
    };
    const std::size_t half = MaxSmfEvents / 2;
    // The two parts add up to exactly MaxSmfEvents, even if it were odd. One more event in the
    // second track passes the cap although each track alone is far below it.
    const auto atCap = readSmf(header(1, 2, 96) + notes(half) + notes(MaxSmfEvents - half));
    ASSERT_TRUE(atCap.file) << atCap.error.toStdString();
    const auto past = readSmf(header(1, 2, 96) + notes(half) + notes(MaxSmfEvents - half + 1));
    EXPECT_FALSE(past.file);
    EXPECT_TRUE(past.error.contains(QStringLiteral("more than 500000 events")))
        << past.error.toStdString();
    // mid(8) takes off the chunk's name and length, leaving the bare track data. Here the cap cuts
    // the list short instead of refusing it.
    EXPECT_EQ(readTrackEvents(notes(MaxSmfEvents + 10).mid(8)).size(), MaxSmfEvents);
}

// After an end signal the walk of a song stops within a few thousand events (the program is to be
// gone at once): the file is not read, with a reason, and a track gives only what came before.
TEST(SmfFile, AnEndSignalStopsTheWalk) {
    QByteArray data = bytes({0x00, 0x90, 60, 100});
    for (int i = 1; i < 100'000; ++i)
        data.append(bytes({0x00, 60, (i % 2) * 100}));
    const QByteArray track = chunk(data + bytes({0x00, 0xFF, 0x2F, 0x00}));
    // The same file reads well before the signal, so the failure afterwards can only come from the
    // signal.
    ASSERT_TRUE(readSmf(header(0, 1, 96) + track).file);
    canterel::platform::EndSignals watcher;
    // This must hold before SIGTERM is raised: without a handler the signal would end the test
    // program itself.
    ASSERT_TRUE(watcher.Watching());
    ASSERT_EQ(::raise(SIGTERM), 0);
    const auto ended = readSmf(header(0, 1, 96) + track);
    EXPECT_FALSE(ended.file);
    EXPECT_EQ(ended.error, QStringLiteral("the program is ending"));
    // The track holds 100,000 notes, so fewer than 5000 events shows that the walk was cut off
    // early.
    EXPECT_LT(readTrackEvents(track.mid(8)).size(), 5000u);
}

TEST(SmfFile, MalformedSamplesGiveAClearAnswer) {
    const QString dir = canterel::test::testData("midi/malformed");
    CANTEREL_REQUIRE_TESTDATA(dir);
    struct Case {
        const char* file;
        bool readable;
        int tracks;
    };
    // Damage does not always mean refusal: the rows marked true must still give a file with the
    // stated number of tracks, and the others an error text.
    const Case cases[] = {
        {"test-empty-file.mid", false, 0},
        {"test-not-a-midi-file.mid", false, 0},
        {"test-2-tracks-type-0.mid", false, 0},
        {"test-corrupt-file-missing-byte.mid", false, 0},
        {"test-corrupt-file-extra-byte.mid", true, 1},
        {"test-empty.mid", true, 1},
        {"test-illegal-message-all.mid", true, 1},
        {"test-non-midi-track.mid", true, 1},
        {"test-running-status-metaevent.mid", true, 1},
        {"test-running-status-sysex.mid", true, 1},
        {"test-smpte-offset.mid", true, 1},
        {"test-track-length.mid", true, 1},
        {"test-vlq-4-byte.mid", true, 1},
        {"test-2-tracks-type-2.mid", true, 2},
    };
    for (const auto& c : cases) {
        const auto result = readSmf(readAll(dir + "/" + c.file));
        ASSERT_EQ(result.file.has_value(), c.readable)
            << c.file << ": " << result.error.toStdString();
        if (result.file)
            EXPECT_EQ(static_cast<int>(result.file->tracks.size()), c.tracks) << c.file;
        else
            EXPECT_FALSE(result.error.isEmpty()) << c.file;
    }
}

TEST(SmfFile, RealSongsReadWithTheirLengths) {
    const QString dir = canterel::test::testData("midi");
    CANTEREL_REQUIRE_TESTDATA(dir);
    struct Case {
        const char* file;
        int tracks;
    };
    const Case cases[] = {{"midi/tttheme2.mid", 14},      {"midi/mozart_aveverum.mid", 11},
                          {"midi/lindaamiga.mid", 5},     {"midi/04-FrereJacques.mid", 5},
                          {"midi/coconut_run2.mid", 6},   {"midi/test.mid", 1},
                          {"kar/Negra_Sombra.kar", 8},    {"kar/twinkle.kar", 6},
                          {"kar/test-karaoke-kar.mid", 3}};
    for (const auto& c : cases) {
        const auto result = readSmfFile(canterel::test::testData(c.file));
        ASSERT_TRUE(result.file) << c.file << ": " << result.error.toStdString();
        EXPECT_EQ(static_cast<int>(result.file->tracks.size()), c.tracks) << c.file;
        EXPECT_GT(result.file->lengthSeconds(), 1.0) << c.file;
    }
}

// The synthesizer's copy: everything but the texts, names and lyrics, each event at its time.
TEST(SmfFile, FormatZeroCopyCanLeaveTheTextsOut) {
    const QString path = canterel::test::testData("kar/Negra_Sombra.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto source = readSmfFile(path);
    ASSERT_TRUE(source.file);
    const auto copy = readSmf(writeSmfFormat0(*source.file, SmfTexts::LeftOut));
    ASSERT_TRUE(copy.file) << copy.error.toStdString();
    ASSERT_EQ(copy.file->tracks.size(), 1u);

    // The track number is left out of the comparison, because the copy has put the events of
    // several tracks into one.
    auto key = [](const SmfEvent& e) { return std::tuple(e.tick, e.status, e.metaType, e.data); };
    auto isText = [](const SmfEvent& e) {
        return e.status == 0xFF && e.metaType >= 0x01 && e.metaType <= 0x0F;
    };
    std::vector<decltype(key(SmfEvent{}))> expected, actual;
    qsizetype texts = 0;
    // The merged events are in playing order, and the vectors are compared element by element, so
    // the copy must keep the order of events on the same tick as well. Ends of track are left out
    // on both sides, as the copy needs only one.
    for (const auto& e : source.file->mergedEvents()) {
        texts += isText(e) ? 1 : 0;
        if (!e.isMeta(MetaEndOfTrack) && !isText(e)) expected.push_back(key(e));
    }
    for (const auto& e : copy.file->tracks[0])
        if (!e.isMeta(MetaEndOfTrack)) actual.push_back(key(e));
    // Makes sure the sample has texts to leave out; without them the comparison would prove
    // nothing about leaving them out.
    EXPECT_GT(texts, 100);
    EXPECT_EQ(actual, expected);
    // The ends of track were not compared above, so this checks that the copy still ends at the
    // same time, even where the song's last events were texts.
    EXPECT_DOUBLE_EQ(copy.file->lengthSeconds(), source.file->lengthSeconds());
}

TEST(SmfFile, FormatZeroCopyKeepsEveryEventAtItsTime) {
    const QString path = canterel::test::testData("kar/Negra_Sombra.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto source = readSmfFile(path);
    ASSERT_TRUE(source.file);
    const auto copy = readSmf(writeSmfFormat0(*source.file));
    ASSERT_TRUE(copy.file) << copy.error.toStdString();
    EXPECT_EQ(copy.file->format, 0);
    EXPECT_EQ(copy.file->division, source.file->division);
    ASSERT_EQ(copy.file->tracks.size(), 1u);

    auto key = [](const SmfEvent& e) { return std::tuple(e.tick, e.status, e.metaType, e.data); };
    std::vector<decltype(key(SmfEvent{}))> expected, actual;
    // Only the ends of track are skipped here, so texts and lyrics have to come through unchanged
    // with their ticks.
    for (const auto& e : source.file->mergedEvents())
        if (!e.isMeta(MetaEndOfTrack)) expected.push_back(key(e));
    for (const auto& e : copy.file->tracks[0])
        if (!e.isMeta(MetaEndOfTrack)) actual.push_back(key(e));
    EXPECT_EQ(actual, expected);
    EXPECT_DOUBLE_EQ(copy.file->lengthSeconds(), source.file->lengthSeconds());
}
