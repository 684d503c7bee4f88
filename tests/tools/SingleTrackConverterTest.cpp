/*
 * Runs the canterel-m2k converter as a separate process and checks what it leaves on disk. For
 * good songs, source and copy are both read back with readSmfFile, and the copy's single track is
 * compared with the source's merged events by channel events, texts and length in seconds. For bad
 * input, the exit code must be 1 and a file already at the output path must keep its size. The
 * tests share a fixture that supplies a temporary folder and skips them when the converter is
 * absent.
 */
#include "platform/midi/SmfFile.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace canterel::platform::midi;

namespace {

const QString converter = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-m2k");

// Returns the converter's own exit code, or -1 when it timed out or crashed, so a test expecting 1
// for a refusal does not accept a crash in its place.
int convert(const QStringList& arguments) {
    QProcess process;
    process.start(converter, arguments);
    if (!process.waitForFinished(120000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

using NoteKey = std::tuple<std::uint32_t, std::uint8_t, QByteArray>;

// The channel events of a song in time order (events at one tick sorted, since the order in
// which tracks at the same tick are merged is free).
std::vector<NoteKey> channelEvents(const std::vector<SmfEvent>& events) {
    std::vector<NoteKey> keys;
    for (const SmfEvent& e : events)
        if (e.isChannel()) keys.emplace_back(e.tick, e.status, e.data);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Keeps the meta events of types 1 to 7, the text kinds of a MIDI file such as lyrics and markers.
// Unlike the channel events they are not sorted, so texts at one tick must also come in the same
// order.
std::vector<std::pair<std::uint32_t, QByteArray>> texts(const std::vector<SmfEvent>& events) {
    std::vector<std::pair<std::uint32_t, QByteArray>> out;
    for (const SmfEvent& e : events)
        if (e.status == 0xFF && e.metaType >= 0x01 && e.metaType <= 0x07)
            out.emplace_back(e.tick, e.data);
    return out;
}

class SingleTrackConverter : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp at once, and gtest then does not run the test's body.
        if (!QFileInfo::exists(converter)) GTEST_SKIP() << "converter not built";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SingleTrackConverter, CopyPlaysTheSameNotesAtTheSameTimes) {
    for (const char* song : {"midi/mozart_aveverum.mid", "midi/tttheme2.mid",
                             "kar/Negra_Sombra.kar", "midi/04-FrereJacques.mid"}) {
        const QString in = canterel::test::testData(song);
        CANTEREL_REQUIRE_TESTDATA(in);
        const QString out = dir.filePath("out.mid");
        ASSERT_EQ(convert({in, out}), 0) << song;
        const auto source = readSmfFile(in);
        const auto copy = readSmfFile(out);
        ASSERT_TRUE(source.file && copy.file) << song;
        // Format 0 is the MIDI file type that holds a single track.
        EXPECT_EQ(copy.file->format, 0) << song;
        ASSERT_EQ(copy.file->tracks.size(), 1u) << song;

        const auto merged = source.file->mergedEvents();
        const auto& single = copy.file->tracks[0];
        // Ticks may repeat but never go back. This is checked on the track as read, because
        // channelEvents sorts its result and would hide a wrong order.
        for (size_t i = 1; i < single.size(); ++i)
            ASSERT_LE(single[i - 1].tick, single[i].tick) << song;
        EXPECT_EQ(channelEvents(single), channelEvents(merged)) << song;
        EXPECT_EQ(texts(single), texts(merged)) << song;
        // Times in seconds agree too, since the tempo changes came along.
        EXPECT_DOUBLE_EQ(copy.file->lengthSeconds(), source.file->lengthSeconds()) << song;
    }
}

TEST_F(SingleTrackConverter, BadInputLeavesTheOutputAsItWas) {
    const QString out = dir.filePath("cntmp.tmp");
    const QString folder = canterel::test::testData("midi/malformed");
    CANTEREL_REQUIRE_TESTDATA(folder);
    for (const char* name : {"test-not-a-midi-file.mid", "test-empty-file.mid",
                             "test-corrupt-file-missing-byte.mid", "test-2-tracks-type-0.mid"}) {
        // The marker is written anew for each input, so every case starts from the same 3 bytes,
        // "s\r\n", and the size check afterwards would notice an output that was emptied or
        // replaced by one of another length.
        QFile marker(out);
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("s\r\n");
        marker.close();
        EXPECT_EQ(convert({folder + "/" + name, out}), 1) << name;
        EXPECT_EQ(QFileInfo(out).size(), 3) << name;
    }
    // A missing input file and a call with only one path must also end with exit code 1.
    EXPECT_EQ(convert({dir.filePath("missing.mid"), out}), 1);
    EXPECT_EQ(convert({out}), 1);
}
