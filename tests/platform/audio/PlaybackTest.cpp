// Playing channels: positions against device time, stop and resume, tempo, attributes, freeing.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"
#include "support/TestData.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <string_view>
#include <thread>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int PlaybackRate = OutputRate;
constexpr int PlaybackBlock = 256;

float SecondsAt(Handle stream) {
    return BytesToSeconds(stream, ChannelPosition(stream));
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
    }
    void TearDown() override { CloseOutput(); }

    QString tone(double seconds, int rate = PlaybackRate, int channels = 2) {
        const QString path = dir_.filePath(QStringLiteral("tone-%1-%2.wav").arg(seconds).arg(rate));
        const bool written =
            test::WriteFloatWav(path, rate, channels, int(seconds * rate), [rate](int i, int) {
                return 0.5f * float(std::sin(2 * M_PI * 440.0 * i / rate));
            });
        EXPECT_TRUE(written);
        return path;
    }

    // The song as the player makes it: a tempo stream that frees its decoding source.
    static Handle song(const QString& path) {
        const Handle source = CreateFileStream(path, StreamDecode);
        return CreateTempoStream(source, SampleFloat | TempoFreeSource);
    }

    QTemporaryDir dir_;
};

TEST_F(PlaybackTest, PositionFollowsDeviceTimeAndStopKeepsIt) {
    const Handle stream = CreateFileStream(tone(5), 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(SecondsAt(stream), 0.0f);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(2 * PlaybackRate);
    EXPECT_NEAR(SecondsAt(stream), 2.0, 0.001);
    ASSERT_TRUE(StopChannel(stream));
    AdvanceOutput(PlaybackRate);
    EXPECT_NEAR(SecondsAt(stream), 2.0, 0.001);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(PlaybackRate / 2);
    EXPECT_NEAR(SecondsAt(stream), 2.5, 0.001);
    AdvanceOutput(3 * PlaybackRate);
    EXPECT_FALSE(ChannelPlaying(stream));
    EXPECT_EQ(ChannelPosition(stream), ChannelLength(stream));
}

// A channel ran out when its data ended and the listener has heard that end; a stop is no run
// out, and a seek takes the channel on again.
TEST_F(PlaybackTest, AChannelRunsOutWhenItsEndIsHeard) {
    const Handle stream = song(tone(1));
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(PlaybackRate / 2);
    EXPECT_FALSE(ChannelRanOut(stream));
    ASSERT_TRUE(StopChannel(stream));
    AdvanceOutput(PlaybackRate);
    EXPECT_FALSE(ChannelRanOut(stream));
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(PlaybackRate / 2 - 8 * PlaybackBlock); // its end is mixed ahead, not heard yet
    EXPECT_FALSE(ChannelRanOut(stream));
    AdvanceOutput(16 * PlaybackBlock);
    EXPECT_TRUE(ChannelRanOut(stream));
    EXPECT_FALSE(ChannelPlaying(stream));
    ASSERT_TRUE(SeekChannel(stream, 0));
    EXPECT_FALSE(ChannelRanOut(stream));
}

// Paced like a card: never faster than the clock on the wall. A busy machine may let the ring run
// dry now and then, which only holds the position back: each step waits until the song has
// played so far, and the clock is read around it.
TEST_F(PlaybackTest, NullDeviceConsumesInRealTime) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto playedPast = [](Handle stream, float position) {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
        while (SecondsAt(stream) <= position && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return SecondsAt(stream) > position;
    };
    ASSERT_TRUE(OpenOutput(OutputChoice::Null));
    const Handle stream = song(tone(5));
    ASSERT_NE(stream, 0u);
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(PlayChannel(stream));
    ASSERT_TRUE(playedPast(stream, 1.0f));
    ASSERT_TRUE(StopChannel(stream));
    const double played = seconds(Clock::now() - started);
    const float stopped = SecondsAt(stream);
    EXPECT_LE(stopped, played + 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(SecondsAt(stream), stopped);
    const Clock::time_point resumed = Clock::now();
    ASSERT_TRUE(PlayChannel(stream));
    ASSERT_TRUE(playedPast(stream, stopped + 0.2f));
    const float now = SecondsAt(stream);
    EXPECT_LE(now, stopped + seconds(Clock::now() - resumed) + 0.05);
}

TEST_F(PlaybackTest, TempoStreamCountsSongTime) {
    const Handle stream = song(tone(12));
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(SetTempo(stream, 125));
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(8 * PlaybackRate);
    EXPECT_NEAR(SecondsAt(stream), 10.0, 0.02);
    // 2 s of song are left: 1.6 s of device time.
    AdvanceOutput(PlaybackRate * 15 / 10);
    EXPECT_TRUE(ChannelPlaying(stream));
    AdvanceOutput(PlaybackRate * 2 / 10);
    EXPECT_FALSE(ChannelPlaying(stream));
    EXPECT_NEAR(SecondsAt(stream), 12.0, 0.001);
}

TEST_F(PlaybackTest, TempoStreamSeeksInSongTime) {
    const Handle stream = song(tone(6));
    ASSERT_TRUE(SetTempo(stream, 80));
    ASSERT_TRUE(SetPitch(stream, 2));
    ASSERT_TRUE(SeekChannel(stream, SecondsToBytes(stream, 3.0f)));
    EXPECT_FLOAT_EQ(SecondsAt(stream), 3.0f);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(PlaybackRate);
    EXPECT_NEAR(SecondsAt(stream), 3.8, 0.02);
    // Byte counts are the source's: 16-bit stereo here, whatever the tempo stream's flags.
    EXPECT_EQ(ChannelLength(stream), 6 * PlaybackRate * 4);
}

// The stretcher holds audio back; the position must name the song time being heard. A click at
// 3 s of the song has to come out when the position reads 3 s.
TEST_F(PlaybackTest, TempoPositionIsNetOfBufferedAudio) {
    const QString path = dir_.filePath("click.wav");
    ASSERT_TRUE(test::WriteFloatWav(path, PlaybackRate, 2, 5 * PlaybackRate,
                                    [](int i, int) { return i >= 3 * PlaybackRate ? 0.8f : 0.0f; }));
    for (const double tempo : {100.0, 125.0, 70.0}) {
        SCOPED_TRACE(tempo);
        const Handle source = CreateFileStream(path, StreamDecode);
        const Handle stream =
            CreateTempoStream(source, StreamDecode | SampleFloat | TempoFreeSource);
        ASSERT_TRUE(SetTempo(stream, tempo));
        float block[2 * 64];
        float heardAt = -1;
        while (heardAt < 0 && ReadChannelData(stream, block, 64) == 64) {
            const float before = SecondsAt(stream) - float(64 * tempo / 100 / PlaybackRate);
            for (int i = 0; i < 64 && heardAt < 0; ++i) {
                if (std::abs(block[2 * i]) > 0.4f) heardAt = before + float(i * tempo / 100 / PlaybackRate);
            }
        }
        // The stretcher itself may shift an edge within its search window (some 20 ms).
        EXPECT_NEAR(heardAt, 3.0, 0.025);
        FreeStream(stream);
    }
}

TEST_F(PlaybackTest, OtherRatesPlayAtTheirSpeed) {
    for (const int rate : {22050, 48000}) {
        SCOPED_TRACE(rate);
        const Handle stream = CreateFileStream(tone(3, rate, 1), 0);
        ASSERT_TRUE(PlayChannel(stream));
        AdvanceOutput(PlaybackRate);
        EXPECT_NEAR(SecondsAt(stream), 1.0, 0.001);
        FreeStream(stream);
    }
}

TEST_F(PlaybackTest, LoopingStreamStartsOver) {
    const Handle stream = CreateFileStream(tone(0.5), SampleLoop);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(PlaybackRate * 12 / 10);
    EXPECT_TRUE(ChannelPlaying(stream));
    EXPECT_NEAR(SecondsAt(stream), 0.2, 0.001);
}

TEST_F(PlaybackTest, AttributesKeepWhatIsNotGiven) {
    const Handle stream = CreateFileStream(tone(1), 0);
    int frequency = 0, volume = 0, pan = 0;
    ASSERT_TRUE(GetChannelAttributes(stream, frequency, volume, pan));
    EXPECT_EQ(frequency, PlaybackRate);
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(pan, 0);
    ASSERT_TRUE(SetChannelAttributes(stream, KeepFrequency, 40, KeepPan));
    ASSERT_TRUE(SetChannelAttributes(stream, 22050, KeepVolume, -100));
    ASSERT_TRUE(GetChannelAttributes(stream, frequency, volume, pan));
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(pan, -100);
    EXPECT_FALSE(SetChannelAttributes(stream, KeepFrequency, 101, KeepPan));
    EXPECT_FALSE(SetChannelAttributes(stream, KeepFrequency, KeepVolume, 150));
    ASSERT_TRUE(GetChannelAttributes(stream, frequency, volume, pan));
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(pan, -100);
    // Half the frequency: one second of device time plays half a second of the stream.
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(PlaybackRate);
    EXPECT_NEAR(SecondsAt(stream), 0.5, 0.001);
}

TEST_F(PlaybackTest, FreeingATempoStreamFreesItsSourceWhenAsked) {
    const QString path = tone(1);
    const Handle kept = CreateFileStream(path, StreamDecode);
    const Handle keeper = CreateTempoStream(kept, 0);
    const Handle freed = CreateFileStream(path, StreamDecode);
    const Handle freer = CreateTempoStream(freed, TempoFreeSource);
    ASSERT_NE(keeper, 0u);
    ASSERT_NE(freer, 0u);
    EXPECT_EQ(CreateTempoStream(kept, 0), 0u) << "a source feeds one tempo stream";
    EXPECT_FALSE(FreeStream(kept)) << "still read by its tempo stream";
    EXPECT_TRUE(FreeStream(keeper));
    EXPECT_TRUE(FreeStream(freer));
    ChannelInfo info;
    EXPECT_TRUE(GetChannelInfo(kept, info));
    EXPECT_FALSE(GetChannelInfo(freed, info));
    EXPECT_TRUE(FreeStream(kept));
}

TEST_F(PlaybackTest, NoOrUnknownHandleFailsHarmlessly) {
    const Handle decoding = CreateFileStream(tone(1), StreamDecode);
    for (const Handle h : {Handle(0), Handle(987654)}) {
        SCOPED_TRACE(h);
        ChannelInfo info;
        int f = 0, v = 0, p = 0;
        float data[2];
        EXPECT_FALSE(FreeStream(h));
        EXPECT_FALSE(GetChannelInfo(h, info));
        EXPECT_FALSE(PlayChannel(h));
        EXPECT_FALSE(StopChannel(h));
        EXPECT_FALSE(ChannelPlaying(h));
        EXPECT_EQ(ChannelLength(h), -1);
        EXPECT_EQ(ChannelPosition(h), -1);
        EXPECT_FALSE(SeekChannel(h, 0));
        EXPECT_EQ(BytesToSeconds(h, 0), -1);
        EXPECT_EQ(SecondsToBytes(h, 1), -1);
        EXPECT_FALSE(GetChannelAttributes(h, f, v, p));
        EXPECT_FALSE(SetChannelAttributes(h, KeepFrequency, 50, KeepPan));
        EXPECT_EQ(AddEffect(h, EffectType::ParamEq, 0), 0u);
        EXPECT_FALSE(RemoveEffect(decoding, h));
        EXPECT_FALSE(SetEffectParameters(h, ParamEqParameters{}));
        EXPECT_EQ(CreateTempoStream(h, 0), 0u);
        EXPECT_FALSE(SetTempo(h, 120));
        EXPECT_EQ(ReadChannelData(h, data, 1), -1);
    }
    EXPECT_FALSE(PlayChannel(decoding)) << "a decoding stream is never played itself";
    EXPECT_FALSE(SetTempo(decoding, 120)) << "not a tempo stream";
}

// A change to a playing song, made at the tone's peak a second into it (play: after a quarter
// second paused).
struct SongChange {
    const char* name;
    void (*make)(Handle song);
};

const SongChange SongChanges[] = {
    {"tempo", [](Handle song) { SetTempo(song, 110); }},
    {"key", [](Handle song) { SetPitch(song, 5); }},
    {"pause", [](Handle song) { StopChannel(song); }},
    {"play", [](Handle song) { PlayChannel(song); }},
    {"seek", [](Handle song) { SeekChannel(song, SecondsToBytes(song, 3)); }},
};

// The left channel of what comes out from `PlaybackLead` frames before `change` is made, at ChangeAt
// into a 440 Hz tone (the song), to `frames` frames after it; for "play" the song was stopped a
// quarter second before.
constexpr int PlaybackLead = 64;
constexpr int ChangeAt = PlaybackRate + 25;
std::vector<float> AroundChange(Handle song, const SongChange& change, int frames) {
    std::vector<float> out(2 * size_t(PlaybackLead + frames));
    EXPECT_TRUE(PlayChannel(song));
    if (std::string_view(change.name) == "play") {
        AdvanceOutput(ChangeAt);
        StopChannel(song);
        AdvanceOutput(PlaybackRate / 4 - PlaybackLead);
    } else {
        AdvanceOutput(ChangeAt - PlaybackLead);
    }
    AdvanceOutput(PlaybackLead, out.data());
    change.make(song);
    AdvanceOutput(frames, out.data() + 2 * PlaybackLead);
    std::vector<float> left(size_t(PlaybackLead + frames));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = out[2 * i];
    return left;
}

// Nothing of the old sound made ahead is played after a change: the first frame that differs
// from what was playing comes within a block of the call. (A tempo change keeps the sound as it
// is for the stretcher's first stretch, so it is checked by the test after this one.)
TEST_F(PlaybackTest, AChangeIsHeardWithinABlock) {
    const QString path = tone(6);
    for (const SongChange& change : SongChanges) {
        if (std::string_view(change.name) == "tempo") continue;
        SCOPED_TRACE(change.name);
        const Handle stream = song(path);
        const bool playing = std::string_view(change.name) != "play";
        const std::vector<float> out = AroundChange(stream, change, 4 * PlaybackBlock);
        const auto differs = [&](qint64 i) {
            const double t = double(ChangeAt - PlaybackLead + i) / PlaybackRate;
            const float before = playing ? 0.5f * float(std::sin(2 * M_PI * 440.0 * t)) : 0;
            return std::abs(out[size_t(i)] - before) > 1e-3f;
        };
        qint64 first = 0;
        while (first < qint64(out.size()) && !differs(first))
            ++first;
        EXPECT_GE(first - PlaybackLead, 0) << "changed before the call";
        EXPECT_LT(first - PlaybackLead, PlaybackBlock);
        FreeStream(stream);
    }
}

// After a tempo or key change the song is made anew from the place the listener was at: past
// the crossfade, what comes out is the song at the new settings from there.
TEST_F(PlaybackTest, ATempoOrKeyChangePlaysTheSongMadeAnewFromThere) {
    const QString path = tone(6);
    for (const SongChange& change : SongChanges) {
        const std::string_view name(change.name);
        if (name != "tempo" && name != "key") continue;
        SCOPED_TRACE(change.name);
        const Handle stream = song(path);
        const std::vector<float> out = AroundChange(stream, change, SpliceFrames + 4096);
        FreeStream(stream);
        const Handle source = CreateFileStream(path, StreamDecode);
        const Handle fresh = CreateTempoStream(source, StreamDecode | SampleFloat | TempoFreeSource);
        change.make(fresh);
        ASSERT_TRUE(SeekChannel(fresh, qint64(ChangeAt) * 4));
        std::vector<float> made(2 * size_t(SpliceFrames + 4096));
        ASSERT_EQ(ReadChannelData(fresh, made.data(), SpliceFrames + 4096), SpliceFrames + 4096);
        FreeStream(fresh);
        for (int k = SpliceFrames; k < SpliceFrames + 4096; ++k)
            ASSERT_NEAR(out[size_t(PlaybackLead + k)], made[2 * size_t(k)], 1e-6f) << k;
    }
}

// The sound crossfades into every change: no step between two frames is much larger than the
// tone's own largest (0.031 at 440 Hz and half scale).
TEST_F(PlaybackTest, AChangeMakesNoClick) {
    const QString path = tone(6);
    for (const SongChange& change : SongChanges) {
        SCOPED_TRACE(change.name);
        const Handle stream = song(path);
        const std::vector<float> out = AroundChange(stream, change, 4 * SpliceFrames);
        float step = 0;
        for (size_t i = 1; i < out.size(); ++i)
            step = std::max(step, std::abs(out[i] - out[i - 1]));
        EXPECT_LT(step, 0.08f);
        FreeStream(stream);
    }
}

// A source that counts the frames it was asked for and adds a constant to each.
class CountingSource : public RenderSource {
public:
    void render(float* stereo, int frames) override {
        for (int i = 0; i < 2 * frames; ++i)
            stereo[i] += 0.25f;
        rendered += frames;
    }
    long rendered = 0;
};

TEST_F(PlaybackTest, RenderSourceIsPulledWithTheMixAndCopiedOut) {
    auto source = std::make_shared<CountingSource>();
    const Handle handle = AddRenderSource(source);
    ASSERT_NE(handle, 0u);
    std::vector<float> mix(2 * 1000, -1.0f);
    ASSERT_TRUE(AdvanceOutput(1000, mix.data()));
    EXPECT_EQ(source->rendered, 1000);
    EXPECT_EQ(mix.front(), 0.25f);
    EXPECT_EQ(mix.back(), 0.25f);
    EXPECT_TRUE(RemoveRenderSource(handle));
    EXPECT_FALSE(RemoveRenderSource(handle));
    ASSERT_TRUE(AdvanceOutput(1000, mix.data()));
    EXPECT_EQ(source->rendered, 1000) << "a removed source is no longer pulled";
    EXPECT_EQ(mix.back(), 0.0f);
}

} // namespace
} // namespace canterel::platform::audio
