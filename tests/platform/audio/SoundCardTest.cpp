// The real PortAudio path without a sound card: a private home whose ALSA configuration makes
// the default device the "file" plugin over the "null" device, so what was played lands in a
// file that is compared with a plain decode.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int Rate = OutputRate;

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray* value) : name_(name) {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_ = false;
    QByteArray old_;
};

// `frames` frames of a song from `from` on, decoded.
std::vector<float> Decode(const QString& path, qint64 from, int frames) {
    const Handle stream = CreateFileStream(path, StreamDecode | SampleFloat);
    std::vector<float> all(2 * size_t(frames));
    EXPECT_TRUE(SeekChannel(stream, from * 8));
    EXPECT_EQ(ReadChannelData(stream, all.data(), frames), frames);
    FreeStream(stream);
    return all;
}

// The first frame of `played` from which `expected` follows for `frames` frames, or -1.
qint64 FindRun(const std::vector<float>& played, const std::vector<float>& expected,
               qint64 frames) {
    const auto sample =
        std::find_if(expected.begin(), expected.end(), [](float v) { return std::abs(v) > 1e-3f; });
    if (sample == expected.end()) return -1;
    const qint64 lead = (sample - expected.begin()) / 2;
    for (qint64 at = lead; at + frames <= qint64(played.size()) / 2; ++at) {
        const auto from = played.begin() + 2 * (at - lead);
        if (std::equal(from, from + 2 * frames, expected.begin())) return at - lead;
    }
    return -1;
}

class SoundCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QFile config(home_.filePath(".asoundrc"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("pcm.!default {\n type file\n slave.pcm \"null\"\n"
                                    " file \"%1\"\n format \"raw\"\n}\n")
                         .arg(played())
                         .toUtf8());
        config.close();
        const QByteArray home = home_.path().toUtf8();
        home_env_.emplace("HOME", &home);
        device_env_.emplace("CANTEREL_AUDIO_DEVICE", nullptr);
    }
    void TearDown() override {
        CloseOutput();
        device_env_.reset();
        home_env_.reset();
    }

    QString played() const { return home_.filePath("played.raw"); }

    void open() {
        ASSERT_TRUE(OpenOutput(OutputChoice::Default));
        const OutputReport report = GetOutputReport();
        ASSERT_TRUE(report.soundCard) << "the ALSA file device did not open";
        EXPECT_GT(report.latency, 0.0);
    }

    // Opens the card, lets `play` start and wait, and gives what came out. A machine too busy
    // to keep the mix ahead plays silent blocks (counted as underruns), which spoil what these
    // tests compare: such a take is played again, three times at most.
    std::vector<float> playOnCard(const std::function<void()>& play) {
        for (int take = 0; take < 3; ++take) {
            QFile::remove(played());
            open();
            play();
            const quint64 underruns = GetOutputReport().underruns;
            std::vector<float> samples = closeAndRead();
            if (underruns == 0) return samples;
        }
        ADD_FAILURE() << "every take ran dry";
        return {};
    }

    // Closes the device and reads what it wrote (32-bit float stereo).
    std::vector<float> closeAndRead() {
        CloseOutput();
        QFile file(played());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

    QTemporaryDir home_;
    std::optional<ScopedEnv> home_env_;
    std::optional<ScopedEnv> device_env_;
};

TEST_F(SoundCardTest, SongComesOutAsDecoded) {
    const QString song = test::testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(song);
    // The song is silent for its first ten seconds.
    const qint64 from = 12 * Rate;
    const std::vector<float> decoded = Decode(song, from, 3 * Rate);
    const std::vector<float> played = playOnCard([&] {
        const Handle stream = CreateFileStream(song, SampleFloat);
        ASSERT_TRUE(SeekChannel(stream, from * 8));
        ASSERT_TRUE(PlayChannel(stream));
        std::this_thread::sleep_for(std::chrono::milliseconds(3300));
    });
    EXPECT_GE(FindRun(played, decoded, 3 * Rate), 0) << "3 s played differ from the decode";
}

TEST_F(SoundCardTest, SeekLandsWhereAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
    ASSERT_TRUE(test::WriteRampWav(path, Rate, 2, 6 * Rate));
    const std::vector<float> played = playOnCard([&] {
        const Handle stream = CreateFileStream(path, SampleFloat);
        ASSERT_TRUE(PlayChannel(stream));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(SeekChannel(stream, qint64(4 * Rate) * 8));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    });
    // Every ramp value names its frame: after the last frame before the seek comes frame 4 s,
    // and from there on the frames follow one another.
    qint64 landed = -1;
    for (size_t i = 2; i < played.size(); i += 2) {
        const float now = played[i] * test::RampScale;
        if (now == 4.0f * Rate && played[i - 2] * test::RampScale != now - 1)
            landed = qint64(i) / 2;
    }
    ASSERT_GE(landed, 0) << "frame 4 s never came out after a jump";
    // A busy machine may close the device before half a second has followed the jump: check
    // what did come out, never reading past it.
    const qint64 after = std::min<qint64>(Rate / 2, qint64(played.size() / 2) - landed);
    ASSERT_GE(after, Rate / 10) << "too little came out after the jump";
    for (qint64 k = 0; k < after; ++k)
        ASSERT_EQ(played[size_t(landed + k) * 2] * test::RampScale, 4.0f * Rate + float(k)) << k;
}

TEST_F(SoundCardTest, FasterTempoPlaysTheSongInLessTime) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    ASSERT_TRUE(test::WriteFloatWav(path, Rate, 2, 2 * Rate, [](int i, int) {
        return 0.5f * float(std::sin(2 * M_PI * 440.0 * i / Rate));
    }));
    const std::vector<float> played = playOnCard([&] {
        const Handle source = CreateFileStream(path, StreamDecode);
        const Handle stream = CreateTempoStream(source, SampleFloat | TempoFreeSource);
        ASSERT_TRUE(SetTempo(stream, 125));
        ASSERT_TRUE(PlayChannel(stream));
        for (int i = 0; i < 300 && ChannelPlaying(stream); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(ChannelPlaying(stream));
        EXPECT_NEAR(BytesToSeconds(stream, ChannelPosition(stream)), 2.0, 0.001);
    });
    auto loud = [](float v) { return std::abs(v) > 0.05f; };
    const auto first = std::find_if(played.begin(), played.end(), loud);
    const auto last = std::find_if(played.rbegin(), played.rend(), loud);
    ASSERT_NE(first, played.end());
    const double seconds = double(played.rend() - last - (first - played.begin())) / 2 / Rate;
    EXPECT_NEAR(seconds, 1.6, 0.01);
}

// Another thread asks for the position every millisecond while the song plays: the answer
// never goes back, and the play flag holds. (Underruns under stalling reads are counted by
// bench/UnderrunBench, timing being a matter for benchmarks.)
TEST(BusyQueries, PositionNeverGoesBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    ASSERT_TRUE(test::WriteFloatWav(path, Rate, 2, 5 * Rate, [](int i, int) {
        return 0.3f * float(std::sin(2 * M_PI * 440.0 * i / Rate));
    }));
    ASSERT_TRUE(OpenOutput(OutputChoice::Null));
    const Handle source = CreateFileStream(path, StreamDecode);
    const Handle stream = CreateTempoStream(source, SampleFloat | TempoFreeSource);
    ASSERT_TRUE(SetTempo(stream, 110));
    ASSERT_TRUE(PlayChannel(stream));
    int backwards = 0;
    int stopped = 0;
    qint64 last = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        const qint64 now = ChannelPosition(stream);
        backwards += now < last;
        stopped += !ChannelPlaying(stream);
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    CloseOutput();
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(stopped, 0);
    EXPECT_GT(last, 0);
}

} // namespace
} // namespace canterel::platform::audio
