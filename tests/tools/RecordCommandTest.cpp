// canterel-tool record: a take of bursts sung over a song lands at the bursts' song times.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <sndfile.h>

namespace {


// A 16-bit mono file, silent but for 40 ms 1 kHz bursts at `clicks`.
bool WriteFile(const QString& path, int rate, double seconds, const std::vector<double>& clicks) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    // One sample per frame, as the file is mono: 20 s at 44100 Hz make 882000 samples, all zero
    // until the bursts are laid in.
    std::vector<short> data(static_cast<size_t>(seconds * rate), 0);
    // A burst must end before the file does, as nothing here checks the index: a click at 11.1 s
    // and 44100 Hz starts at sample 489510 and runs for about 1764 samples. The cosine starts at
    // its peak of 20000, so the onset falls exactly on the click's first sample.
    for (double click : clicks)
        for (int i = 0; i < 0.04 * rate; ++i)
            data[size_t(std::llround(click * rate)) + size_t(i)] =
                short(20000 * std::cos(2 * std::numbers::pi * 1000 * i / rate));
    // sf_write_short counts samples, not frames; with one channel the two are equal.
    const bool written = sf_write_short(file, data.data(), sf_count_t(data.size())) ==
                         sf_count_t(data.size());
    sf_close(file);
    return written;
}

// The lines a run that succeeded printed; none when it failed.
QStringList runRecord(const QStringList& args) {
    const canterel::test::ToolRun result = canterel::test::RunTool(args);
    // A failed run gives an empty list, so callers check the number of lines before they index
    // into it.
    return result.exitCode == 0 ? result.lines() : QStringList();
}

// The differences of the "click" lines, in ms.
std::vector<double> Differences(const QStringList& lines) {
    // The pattern is anchored at both ends and captures only the signed difference. A line of
    // another shape is skipped silently, so callers also check how many differences came back.
    static const QRegularExpression click("^click \\d+ capture [\\d.]+ out [\\d.]+ difference (-?[\\d.]+) ms$");
    std::vector<double> result;
    for (const QString& line : lines) {
        const auto match = click.match(line);
        if (match.hasMatch()) result.push_back(match.captured(1).toDouble());
    }
    return result;
}

TEST(RecordCommand, BurstsLandAtTheirSongTime) {
    QTemporaryDir dir;
    const QString song = dir.filePath("song.wav");
    const QString capture = dir.filePath("capture.wav");
    const QString out = dir.filePath("out.wav");
    // The song is silent; the bursts are only in the capture, and all three lie within the 8 s
    // recorded from 10.1 s.
    ASSERT_TRUE(WriteFile(song, 44100, 20, {}));
    ASSERT_TRUE(WriteFile(capture, 44100, 20, {11.1, 12.6, 17.35}));
    const QStringList lines = runRecord({"record", song, "--input", capture, "--start", "10.1",
                                   "--seconds", "8", "--latency", "15,25", out});
    ASSERT_GE(lines.size(), 3) << lines.join('|').toStdString();
    // The capture starts with the song's play, a little before 10.1 s is heard (25 ms).
    ASSERT_TRUE(lines[0].startsWith("RecordStartTime ")) << lines[0].toStdString();
    // "RecordStartTime " is 16 characters long, so mid(16) leaves the number. It should be 10.1
    // less the 0.025 s of the second latency value, which is 10.075.
    EXPECT_NEAR(lines[0].mid(16).toDouble(), 10.075, 0.002);
    EXPECT_TRUE(lines[1].endsWith(" dropped 0")) << lines[1].toStdString();
    // The file covers the whole 20 s song though only 8 s were recorded: 20 * 44100 samples of 2
    // bytes are 1764000 bytes, and the WAV header adds 44.
    EXPECT_TRUE(lines[2].startsWith("out 1 channels 44100 Hz 16-bit, 1764044 bytes, 20.000 s"))
        << lines[2].toStdString();
    const std::vector<double> differences = Differences(lines);
    // Without the count, a run that printed no click lines would pass the loop below unnoticed.
    ASSERT_EQ(differences.size(), 3u) << lines.join('|').toStdString();
    for (double d : differences)
        EXPECT_LE(std::abs(d), 1.0);
}

// Here the run uses --realtime and covers the 4 s song from its beginning, and the bound is 10 ms
// where the test above allows 1 ms.
TEST(RecordCommand, InRealTimeWithinTenMilliseconds) {
    QTemporaryDir dir;
    const QString song = dir.filePath("song.wav");
    const QString capture = dir.filePath("capture.wav");
    ASSERT_TRUE(WriteFile(song, 22050, 4, {}));
    ASSERT_TRUE(WriteFile(capture, 22050, 4, {1.0, 2.5}));
    const QStringList lines =
        runRecord({"record", song, "--input", capture, "--realtime", dir.filePath("out.wav")});
    const std::vector<double> differences = Differences(lines);
    ASSERT_EQ(differences.size(), 2u) << lines.join('|').toStdString();
    for (double d : differences)
        EXPECT_LE(std::abs(d), 10.0);
}

TEST(RecordCommand, TheVoiceFileOfACdgSongIsAsLongAsTheSong) {
    // The .cdg file is only checked for being there; the tool is given the .mp3 of the same name.
    const QString cdg = canterel::test::testData("cdg/Weatherly - Danny Boy.cdg");
    CANTEREL_REQUIRE_TESTDATA(cdg);
    QTemporaryDir dir;
    const QString capture = dir.filePath("capture.wav");
    ASSERT_TRUE(WriteFile(capture, 22050, 2, {1.0}));
    const QString mp3 = canterel::test::testData("cdg/Weatherly - Danny Boy.mp3");
    const QStringList lines = runRecord({"record", mp3, "--input", capture, "--seconds", "2",
                                   dir.filePath("out.wav")});
    ASSERT_GE(lines.size(), 3) << lines.join('|').toStdString();
    // The song's length, to the frame, whatever part of it was sung.
    const QStringList info = runRecord({"mediainfo", mp3});
    // If no length line matches, songLength stays 0 and the check for more than 100 s fails.
    const auto length = QRegularExpression("^length=([\\d.]+)$");
    double songLength = 0;
    for (const QString& line : info)
        if (const auto m = length.match(line); m.hasMatch()) songLength = m.captured(1).toDouble();
    const auto voice = QRegularExpression("^out 1 channels 22050 Hz 16-bit, \\d+ bytes, ([\\d.]+) s$")
                           .match(lines[2]);
    ASSERT_TRUE(voice.hasMatch()) << lines[2].toStdString();
    // A song this long cannot be confused with the 2 s that were captured, so the comparison below
    // does show that the voice file was extended to the song's end.
    EXPECT_GT(songLength, 100);
    EXPECT_NEAR(voice.captured(1).toDouble(), songLength, 0.001);
    EXPECT_EQ(Differences(lines).size(), 1u);
}

} // namespace
