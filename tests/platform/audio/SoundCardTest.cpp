// The real PortAudio path without a sound card: a private home whose ALSA configuration makes
// the default device the "file" plugin over the "null" device, so what was played lands in a
// file that is compared with a plain decode.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/StderrFilter.h"
#include "support/PrivateSoundCards.h"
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

constexpr int CardRate = OutputRate;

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

// A tone or a song never stays at exactly zero in both channels for this many frames; a block
// the card played for want of the mix (a busy machine) does.
constexpr size_t DryRun = 16;

// `played` without the blocks of silence where the mix ran dry: the song goes on after them,
// delayed, so what remains is the song as it came out.
std::vector<float> WithoutDryBlocks(const std::vector<float>& played) {
    std::vector<float> kept;
    kept.reserve(played.size());
    size_t run = 0;
    for (size_t i = 0; i + 1 < played.size(); i += 2) {
        const bool silent = played[i] == 0 && played[i + 1] == 0;
        run = silent ? run + 1 : 0;
        kept.push_back(played[i]);
        kept.push_back(played[i + 1]);
        if (run == DryRun) kept.resize(kept.size() - 2 * DryRun);
        else if (run > DryRun) kept.resize(kept.size() - 2);
    }
    return kept;
}

// Waits until the listener has heard `stream` up to `seconds`; false after a minute.
bool HeardUpTo(Handle stream, double seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (BytesToSeconds(stream, ChannelPosition(stream)) < seconds) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SoundCardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cards_.valid()); }
    void TearDown() override { CloseOutput(); }

    QString played() const { return cards_.played(0); }

    void open() {
        ASSERT_TRUE(OpenOutput(OutputChoice::Default));
        const OutputReport report = GetOutputReport();
        ASSERT_TRUE(report.soundCard) << "the ALSA file device did not open";
        EXPECT_GT(report.latency, 0.0);
    }

    // Opens the card, lets `play` start and wait, and gives what came out, without the blocks
    // a machine too busy to keep the mix ahead played silent.
    std::vector<float> playOnCard(const std::function<void()>& play) {
        QFile::remove(played());
        open();
        play();
        return WithoutDryBlocks(closeAndRead());
    }

    // Closes the device and reads what it wrote (32-bit float stereo).
    std::vector<float> closeAndRead() {
        CloseOutput();
        return cards_.read(0);
    }

    test::PrivateSoundCards cards_;
};

TEST_F(SoundCardTest, SongComesOutAsDecoded) {
    const QString song = test::testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(song);
    // The song is silent for its first ten seconds; it starts with a fade in.
    const qint64 from = 12 * CardRate;
    const std::vector<float> decoded =
        WithoutDryBlocks(Decode(song, from + SpliceFrames, 3 * CardRate));
    const std::vector<float> played = playOnCard([&] {
        const Handle stream = CreateFileStream(song, SampleFloat);
        ASSERT_TRUE(SeekChannel(stream, from * 8));
        ASSERT_TRUE(PlayChannel(stream));
        ASSERT_TRUE(HeardUpTo(stream, double(from) / CardRate + 3.3));
    });
    EXPECT_GE(FindRun(played, decoded, qint64(decoded.size() / 2)), 0)
        << "3 s played differ from the decode";
}

TEST_F(SoundCardTest, SeekLandsWhereAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
    ASSERT_TRUE(test::WriteRampWav(path, CardRate, 2, 6 * CardRate));
    const std::vector<float> played = playOnCard([&] {
        const Handle stream = CreateFileStream(path, SampleFloat);
        ASSERT_TRUE(PlayChannel(stream));
        ASSERT_TRUE(HeardUpTo(stream, 0.5));
        ASSERT_TRUE(SeekChannel(stream, qint64(4 * CardRate) * 8));
        ASSERT_TRUE(HeardUpTo(stream, 4.7));
    });
    // Every ramp value names its frame: the sound crossfades from the frames before the seek
    // into those from 4 s on, and from the fade's end on the frames follow one another.
    const float faded = float(4 * CardRate + SpliceFrames);
    qint64 landed = -1;
    for (size_t i = 2; i < played.size(); i += 2) {
        const float now = played[i] * test::RampScale;
        if (now == faded && played[i - 2] * test::RampScale != now - 1) landed = qint64(i) / 2;
    }
    ASSERT_GE(landed, 0) << "frame 4 s never came out after a jump";
    // Check what did come out, never reading past it.
    const qint64 after = std::min<qint64>(CardRate / 2, qint64(played.size() / 2) - landed);
    ASSERT_GE(after, CardRate / 10) << "too little came out after the jump";
    for (qint64 k = 0; k < after; ++k)
        ASSERT_EQ(played[size_t(landed + k) * 2] * test::RampScale, faded + float(k)) << k;
}

TEST_F(SoundCardTest, FasterTempoPlaysTheSongInLessTime) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    ASSERT_TRUE(test::WriteFloatWav(path, CardRate, 2, 2 * CardRate, [](int i, int) {
        return 0.5f * float(std::sin(2 * M_PI * 440.0 * i / CardRate));
    }));
    const std::vector<float> played = playOnCard([&] {
        const Handle source = CreateFileStream(path, StreamDecode);
        const Handle stream = CreateTempoStream(source, SampleFloat | TempoFreeSource);
        ASSERT_TRUE(SetTempo(stream, 125));
        ASSERT_TRUE(PlayChannel(stream));
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ChannelPlaying(stream) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(ChannelPlaying(stream)) << "the song never ended";
        EXPECT_NEAR(BytesToSeconds(stream, ChannelPosition(stream)), 2.0, 0.001);
    });
    auto loud = [](float v) { return std::abs(v) > 0.05f; };
    const auto first = std::find_if(played.begin(), played.end(), loud);
    const auto last = std::find_if(played.rbegin(), played.rend(), loud);
    ASSERT_NE(first, played.end());
    const double seconds = double(played.rend() - last - (first - played.begin())) / 2 / CardRate;
    EXPECT_NEAR(seconds, 1.6, 0.01);
}

// Frame numbers of a ramp's frames as they came out, but those of silence (frame 0 is silent)
// and of the fade in at the start (no whole number).
std::vector<qint64> RampFrames(const std::vector<float>& played) {
    std::vector<qint64> frames;
    for (size_t i = 0; i + 1 < played.size(); i += 2) {
        const float frame = played[i] * test::RampScale;
        if (frame != 0 && frame == std::floor(frame)) frames.push_back(qint64(frame));
    }
    return frames;
}

// The frames of `second` take on from the last of `first`, one after another.
void ExpectFollowOn(const std::vector<qint64>& first, const std::vector<qint64>& second) {
    ASSERT_GE(first.size(), size_t(CardRate / 4)) << "the first device played too little";
    ASSERT_GE(second.size(), size_t(CardRate / 10)) << "too little arrived at the card";
    std::vector<qint64> both = first;
    both.insert(both.end(), second.begin(), second.end());
    for (size_t k = 1; k < both.size(); ++k)
        ASSERT_EQ(both[k], both[k - 1] + 1) << "frame " << k << " of " << first.size() << " first";
}

// The song moves to the second card while it plays: that card takes it on from the frame after
// the last one the first card played, with nothing lost or played twice between them.
TEST_F(SoundCardTest, ASongMovesToAnotherCardWhereItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
    ASSERT_TRUE(test::WriteRampWav(path, CardRate, 2, 6 * CardRate));
    QFile::remove(cards_.played(0));
    QFile::remove(cards_.played(1));
    open();
    const Handle stream = CreateFileStream(path, SampleFloat);
    ASSERT_TRUE(PlayChannel(stream));
    ASSERT_TRUE(HeardUpTo(stream, 0.5));
    const qint64 before = ChannelPosition(stream);
    ASSERT_EQ(SelectOutputCard(1), CardChoice::Taken) << "the second card did not open";
    EXPECT_GE(ChannelPosition(stream), before) << "the heard position went back";
    EXPECT_EQ(GetOutputReport().card, 1);
    EXPECT_EQ(SelectOutputCard(1), CardChoice::Taken) << "the card in use is kept";
    ASSERT_TRUE(HeardUpTo(stream, BytesToSeconds(stream, before) + 0.5));
    CloseOutput();
    // A block played silent for want of the mix holds no ramp frame: the frames still follow on.
    ExpectFollowOn(RampFrames(cards_.read(0)), RampFrames(cards_.read(1)));
}

// What the process wrote to stderr (every thread) while `run` ran.
std::vector<QByteArray> StderrOf(const std::function<void()>& run) {
    std::vector<QByteArray> lines;
    {
        const StderrFilter catcher([&lines](const QByteArray& line) {
            lines.push_back(line);
            return true;
        });
        run();
    }
    return lines;
}

// A six-second ramp (see RampFrames) in a temporary folder.
class RampSong {
public:
    RampSong() { EXPECT_TRUE(test::WriteRampWav(path, CardRate, 2, 6 * CardRate)); }
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
};

// A desktop whose ALSA default is a sound server's plugin takes no card: the chosen card opens
// as its own default device and takes the song from where the server's device left it, and no
// library writes a word to stderr on the way.
TEST(ServerDesktop, TheChosenCardTakesTheSong) {
    const test::ServerSoundCards cards(true);
    ASSERT_TRUE(cards.valid());
    const RampSong ramp;
    const QString& path = ramp.path;
    const std::vector<QByteArray> noise = StderrOf([&] {
        ASSERT_TRUE(OpenOutput(OutputChoice::Default));
        ASSERT_TRUE(GetOutputReport().soundCard) << "the server's default device did not open";
        const Handle stream = CreateFileStream(path, SampleFloat);
        ASSERT_TRUE(PlayChannel(stream));
        ASSERT_TRUE(HeardUpTo(stream, 0.4));
        EXPECT_EQ(SelectOutputCard(1), CardChoice::Taken);
        EXPECT_EQ(GetOutputReport().card, 1);
        ASSERT_TRUE(HeardUpTo(stream, BytesToSeconds(stream, ChannelPosition(stream)) + 0.4));
        CloseOutput();
    });
    EXPECT_TRUE(noise.empty()) << noise.front().constData();
    ExpectFollowOn(RampFrames(cards.server()), RampFrames(cards.card(1)));
}

// There the first card is the server's default device (the server plays on it unless told
// otherwise): the sound is not taken from the server for it.
TEST(ServerDesktop, TheFirstCardIsTheServersDefault) {
    const test::ServerSoundCards cards(true);
    ASSERT_TRUE(cards.valid());
    ASSERT_TRUE(OpenOutput(OutputChoice::Default));
    EXPECT_EQ(SelectOutputCard(0), CardChoice::Taken);
    EXPECT_EQ(GetOutputReport().card, 0);
    CloseOutput();
    EXPECT_TRUE(cards.card(0).empty());
}

// A card that does not open leaves the song playing where it was, silently.
TEST(ServerDesktop, ACardThatDoesNotOpenLeavesTheSongWhereItWas) {
    const test::ServerSoundCards cards(false);
    ASSERT_TRUE(cards.valid());
    const RampSong ramp;
    const QString& path = ramp.path;
    const std::vector<QByteArray> noise = StderrOf([&] {
        ASSERT_TRUE(OpenOutput(OutputChoice::Default));
        const Handle stream = CreateFileStream(path, SampleFloat);
        ASSERT_TRUE(PlayChannel(stream));
        ASSERT_TRUE(HeardUpTo(stream, 0.3));
        const double before = BytesToSeconds(stream, ChannelPosition(stream));
        EXPECT_EQ(SelectOutputCard(1), CardChoice::Refused);
        EXPECT_EQ(GetOutputReport().card, -1);
        EXPECT_TRUE(HeardUpTo(stream, before + 0.3)) << "the song stopped";
        CloseOutput();
    });
    EXPECT_TRUE(noise.empty()) << noise.front().constData();
    EXPECT_GE(RampFrames(cards.server()).size(), size_t(CardRate / 4));
    EXPECT_TRUE(cards.card(1).empty());
}

// Where the null device was asked for, and on the manual device, the output stays.
TEST(OutputCard, StaysOnTheNullAndTheManualDevice) {
    const QByteArray null("null");
    const test::ScopedEnv device("CANTEREL_AUDIO_DEVICE", &null);
    ASSERT_TRUE(OpenOutput(OutputChoice::Default));
    EXPECT_EQ(SelectOutputCard(1), CardChoice::Kept);
    ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
    EXPECT_EQ(SelectOutputCard(1), CardChoice::Kept);
    EXPECT_EQ(GetOutputReport().card, -1);
    CloseOutput();
}

// Another thread asks for the position every millisecond while the song plays: the answer
// never goes back, and the play flag holds. (Underruns under stalling reads are counted by
// bench/UnderrunBench, timing being a matter for benchmarks.)
TEST(BusyQueries, PositionNeverGoesBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    ASSERT_TRUE(test::WriteFloatWav(path, CardRate, 2, 5 * CardRate, [](int i, int) {
        return 0.3f * float(std::sin(2 * M_PI * 440.0 * i / CardRate));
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
