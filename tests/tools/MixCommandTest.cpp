// canterel-tool mix: a voice recorded with `record` plays back in song time. The song's clicks
// are on the left, the voice's on the right; each voice click sounds at its song time less the
// offset, at any start, tempo and place in the song.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <sndfile.h>

namespace {

const QString tool = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

// A 16-bit stereo file, silent but for 40 ms 1 kHz bursts at `clicks` in one channel.
bool WriteClicks(const QString& path, int rate, double seconds, const std::vector<double>& clicks,
                 int channel) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<short> data(static_cast<size_t>(2 * frames), 0);
    for (double click : clicks)
        for (int i = 0; i < 0.04 * rate; ++i)
            data[2 * (size_t(std::llround(click * rate)) + size_t(i)) + size_t(channel)] =
                short(20000 * std::cos(2 * std::numbers::pi * 1000 * i / rate));
    const bool written = sf_writef_short(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

// Where bursts begin in each channel of a stereo file, in seconds.
std::array<std::vector<double>, 2> Onsets(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    std::array<std::vector<double>, 2> onsets;
    if (!file || info.channels != 2) return onsets;
    std::vector<float> data(size_t(info.frames) * 2);
    sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    for (int c = 0; c < 2; ++c) {
        sf_count_t quietFrom = 0;
        for (sf_count_t i = 0; i < info.frames; ++i) {
            const bool loud = std::abs(data[size_t(2 * i + c)]) > 0.2f;
            if (loud && i >= quietFrom) onsets[size_t(c)].push_back(double(i) / info.samplerate);
            if (loud) quietFrom = i + info.samplerate / 10;
        }
    }
    return onsets;
}

QStringList runMix(const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(300000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class MixCommand : public ::testing::Test {
protected:
    // A song of clicks on the left and the voice file `record` makes of clicks sung on the right
    // at the same song times.
    void record(double seconds, const std::vector<double>& clicks) {
        ASSERT_TRUE(WriteClicks(song_, 44100, seconds, clicks, 0));
        ASSERT_TRUE(WriteClicks(dir_.filePath("capture.wav"), 44100, seconds, clicks, 1));
        ASSERT_FALSE(runMix({"record", song_, "--input", dir_.filePath("capture.wav"), voice_}).isEmpty());
    }
    // Each voice click against the song click it belongs to, in song seconds.
    void expectInSongTime(const QStringList& mix, double offset, double tempo, double tolerance) {
        ASSERT_TRUE(QFile::exists(out_));
        const auto [left, right] = Onsets(out_);
        ASSERT_FALSE(left.empty());
        ASSERT_EQ(left.size(), right.size()) << mix.join('|').toStdString();
        for (size_t i = 0; i < left.size(); ++i)
            EXPECT_NEAR((right[i] - left[i]) * tempo / 100, -offset, tolerance) << i;
    }
    QTemporaryDir dir_;
    const QString song_ = dir_.filePath("song.wav");
    const QString voice_ = dir_.filePath("voice.wav");
    const QString out_ = dir_.filePath("out.wav");
};

TEST_F(MixCommand, PrintsTheVoiceItsStartAndTheSlotsAsApplied) {
    record(4, {1});
    const QStringList lines = runMix({"mix", song_, out_, "--voice", voice_, "--offset", "0.5",
                                       "--start", "2", "--seconds", "1", "--dsp-out",
                                       "1,30,0,50,0,50,1,55"});
    ASSERT_EQ(lines.size(), 6) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "voice " + voice_);
    EXPECT_EQ(lines[1], "voice start 2.5000");
    EXPECT_EQ(lines[2], "slot 1 reverb on level 30 value 14: in gain 0 reverb mix -32.928 "
                        "reverb time 1000 high-frequency ratio 0.001");
    EXPECT_EQ(lines[3], "slot 2 echo off level 50 value 25: wet/dry 0 feedback 0 left delay 0 "
                        "right delay 0 pan delay 0");
    EXPECT_TRUE(lines[4].startsWith("slot 3 chorus off level 50 value 50: wet/dry 0 depth 0"));
    EXPECT_EQ(lines[5], "slot 4 flanger on level 55 value 5: wet/dry 50 depth 100 feedback -50 "
                        "frequency 5 waveform 1 delay 2 phase 2");
}

TEST_F(MixCommand, EachVoiceClickSoundsAtItsSongTimeLessTheOffset) {
    record(16, {2, 4.5, 7, 9.5, 12, 14.5});
    const struct {
        const char *offset, *start, *tempo;
        double tolerance;
    } cases[] = {{"0", "0", "100", 0.002},   {"0.5", "0", "100", 0.002}, {"-0.3", "1", "100", 0.002},
                 {"0", "6.2", "100", 0.002}, {"0", "0", "90", 0.02},     {"0.5", "3", "90", 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.start << " at " << c.tempo);
        const QStringList lines = runMix({"mix", song_, out_, "--voice", voice_, "--offset", c.offset,
                                           "--start", c.start, "--tempo", c.tempo});
        ASSERT_FALSE(lines.isEmpty());
        expectInSongTime(lines, QString(c.offset).toDouble(), QString(c.tempo).toDouble(), c.tolerance);
    }
}

} // namespace
