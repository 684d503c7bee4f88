// Long MP3 songs play before they are read through: their length is estimated, then measured
// while they play, and a seek lands where it was asked whether or not the frames were walked.
#include "platform/audio/AudioEngine.h"
#include "platform/audio/Mp3Decoder.h"
#include "support/LongMp3.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <mutex>
#include <random>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr qint64 LongSongDecoderDelay = 529;

// Holds the walk of a song's frames until it is let go (at most 20 s: a call that waited for the
// walk shows as a failure, not a hang).
class WalkGate {
public:
    FrameIndexWalk walk() {
        return [this](const QString& path, const std::atomic<bool>& stop) {
            std::unique_lock lock(mutex_);
            holding_ = let_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
            holding_ = false;
            lock.unlock();
            return WalkFrameIndex(path, stop);
        };
    }
    void letGo() {
        std::lock_guard lock(mutex_);
        open_ = true;
        let_.notify_all();
    }
    // False once the walk went on because nobody let it go in time.
    bool heldInTime() {
        std::lock_guard lock(mutex_);
        return holding_ || open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable let_;
    bool open_ = false;
    bool holding_ = true;
};

// What a decoder that scanned every frame when it opened gives.
class ScannedMp3 {
public:
    explicit ScannedMp3(const QString& path, bool lameTag) : delay_(lameTag ? 0 : LongSongDecoderDelay) {
        mpg123_init();
        handle_ = mpg123_new(nullptr, nullptr);
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        mpg123_param(handle_, MPG123_PREFRAMES, 10, 0);
        mpg123_format_none(handle_);
        mpg123_format(handle_, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
        mpg123_open(handle_, QFile::encodeName(path).constData());
        mpg123_scan(handle_);
    }
    ~ScannedMp3() {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
    qint64 frames() const { return mpg123_length(handle_) - delay_; }
    // `count` stereo frames from `frame` on.
    std::vector<float> at(qint64 frame, int count) {
        std::vector<float> samples(2 * size_t(count));
        if (mpg123_seek(handle_, off_t(frame + delay_), SEEK_SET) < 0) return {};
        auto* into = reinterpret_cast<unsigned char*>(samples.data());
        const size_t bytes = samples.size() * sizeof(float);
        size_t total = 0;
        for (int tries = 0; total < bytes && tries < 4 + count / 1152; ++tries) {
            size_t done = 0; // the first read after the open says the format
            mpg123_read(handle_, into + total, bytes - total, &done);
            total += done;
        }
        if (total < bytes) samples.resize(total / sizeof(float));
        return samples;
    }

private:
    mpg123_handle* handle_;
    qint64 delay_;
};

// What the length first given is, beside the measured one.
enum class Estimate { Measured, Near, Short, Over };

struct LongSong {
    const char* name;
    bool lameTag;
    Estimate estimate;
    QByteArray bytes;
};

// Long songs of every kind of start: with a LAME header; without any, evenly made; with large
// frames first (an estimate from them falls far short) or small ones first (it goes far over).
std::vector<LongSong> LongSongs() {
    const test::SongFrames danny = test::DannyBoyFrames();
    if (danny.audio.isEmpty()) return {};
    return {
        {"LAME header", true, Estimate::Measured, test::RepeatedSong(danny, 4, true)},
        {"no header", false, Estimate::Near, test::RepeatedSong(danny, 4, false)},
        {"large frames first", false, Estimate::Short,
         test::RepeatedSong(danny, 3, false) + danny.quiet.repeated(30000)},
        {"small frames first", false, Estimate::Over, danny.quiet.repeated(85000) + danny.audio},
    };
}

class LongSongTest : public ::testing::Test {
protected:
    void SetUp() override {
        CANTEREL_REQUIRE_TESTDATA(test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3")));
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
    }
    void TearDown() override {
        gate_->letGo();
        CloseOutput();
    }

    QString write(const LongSong& song) {
        const QString path = dir_.filePath(QString::fromLatin1(song.name) + ".mp3");
        EXPECT_GT(song.bytes.size(), 8 << 20);
        EXPECT_TRUE(test::WriteBytes(path, song.bytes));
        return path;
    }

    // The song as the player makes it, over a decoder whose walk of the frames waits for the gate.
    Handle heldSong(const QString& path) {
        gate_ = std::make_unique<WalkGate>();
        std::unique_ptr<Decoder> decoder = Mp3Decoder::open(path, gate_->walk());
        if (!decoder) return 0;
        const Handle source = CreateSourceStream(std::move(decoder), StreamDecode | SampleFloat);
        return CreateTempoStream(source, SampleFloat | TempoFreeSource);
    }

    static void waitUntil(const std::function<bool()>& done) {
        for (int waited = 0; !done() && waited < 20000; ++waited)
            QThread::msleep(1);
    }

    QTemporaryDir dir_;
    std::unique_ptr<WalkGate> gate_ = std::make_unique<WalkGate>();
};

TEST_F(LongSongTest, AnEstimatedLengthIsMeasuredOnceTheFramesAreWalked) {
    for (const LongSong& song : LongSongs()) {
        SCOPED_TRACE(song.name);
        const QString path = write(song);
        ScannedMp3 scanned(path, song.lameTag);
        WalkGate gate;
        const std::unique_ptr<Decoder> decoder = Mp3Decoder::open(path, gate.walk());
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->lengthMeasured(), song.estimate == Estimate::Measured);
        const qint64 estimate = decoder->lengthFrames();
        const qint64 frames = scanned.frames();
        switch (song.estimate) {
        case Estimate::Measured:
            EXPECT_EQ(estimate, frames);
            break;
        case Estimate::Near:
            EXPECT_NEAR(double(estimate), double(frames), frames / 50.0);
            break;
        case Estimate::Short:
            EXPECT_LT(estimate, frames * 3 / 4);
            break;
        case Estimate::Over:
            EXPECT_GT(estimate, frames * 11 / 10);
            break;
        }
        gate.letGo();
        waitUntil([&] { return decoder->lengthMeasured(); });
        ASSERT_TRUE(decoder->lengthMeasured());
        EXPECT_EQ(decoder->lengthFrames(), scanned.frames());
        // The song ends at its measured end.
        ASSERT_TRUE(decoder->seek(scanned.frames() - 100));
        std::vector<float> tail(2 * 300);
        EXPECT_EQ(decoder->read(tail.data(), 300), 100);
    }
}

// A seek far into a song whose frames are still being walked is taken at once: the position shows
// the place asked for, the mix waits with silence, and the song goes on from exactly there once
// the frames are walked.
TEST_F(LongSongTest, ASeekBeforeTheFramesAreWalkedLandsWhereAsked) {
    for (const LongSong& song : LongSongs()) {
        SCOPED_TRACE(song.name);
        if (song.estimate == Estimate::Over) continue; // the place asked for lies past its end
        const QString path = write(song);
        ScannedMp3 scanned(path, song.lameTag);
        const Handle stream = heldSong(path);
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(PlayChannel(stream));
        ASSERT_TRUE(AdvanceOutput(4096));
        const qint64 target = scanned.frames() / 2 + 77;
        ASSERT_TRUE(SeekChannel(stream, target * 8));
        EXPECT_TRUE(gate_->heldInTime()) << "the seek waited for the walk";
        std::vector<float> out(2 * 16384, 1.0f);
        ASSERT_TRUE(AdvanceOutput(16384, out.data()));
        EXPECT_EQ(ChannelPosition(stream), target * 8);
        EXPECT_TRUE(std::all_of(out.end() - 2 * 4096, out.end(), [](float s) { return s == 0; }));

        gate_->letGo();
        std::vector<float> block(2 * 256);
        bool mixed = false;
        waitUntil([&] {
            const quint64 dry = GetOutputReport().underruns;
            AdvanceOutput(256, block.data());
            return mixed = GetOutputReport().underruns == dry;
        });
        ASSERT_TRUE(mixed);
        std::vector<float> heard(block);
        std::vector<float> rest(2 * 4096);
        ASSERT_TRUE(AdvanceOutput(4096, rest.data()));
        heard.insert(heard.end(), rest.begin(), rest.end());
        const std::vector<float> expected = scanned.at(target, 256 + 4096);
        ASSERT_EQ(expected.size(), heard.size());
        for (size_t i = 0; i < heard.size(); ++i)
            ASSERT_FLOAT_EQ(heard[i], expected[i]) << "sample " << i;
        EXPECT_EQ(ChannelPosition(stream), (target + 256 + 4096) * 8);
        waitUntil([&] { return ChannelLengthMeasured(stream); });
        EXPECT_EQ(ChannelLength(stream), scanned.frames() * 8);
        FreeStream(stream);
    }
}

// A seek past the song's real end, into what an estimate promised, ends the song once it is
// measured; a damaged end of the file ends it where its frames end. Neither hangs.
TEST_F(LongSongTest, ASongEndsAtItsMeasuredEnd) {
    const test::SongFrames danny = test::DannyBoyFrames();
    QByteArray damaged = test::RepeatedSong(danny, 4, false);
    std::mt19937 noise(58);
    for (qsizetype i = damaged.size() - 100000; i < damaged.size(); ++i) damaged[i] = char(noise());
    damaged.chop(37);
    for (const LongSong& song : {LongSongs().back(), LongSong{"damaged end", false, Estimate::Near, damaged}}) {
        SCOPED_TRACE(song.name);
        const QString path = write(song);
        const Handle stream = heldSong(path);
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(PlayChannel(stream));
        const qint64 estimate = ChannelLength(stream) / 8;
        ASSERT_TRUE(SeekChannel(stream, (estimate - 44100) * 8));
        gate_->letGo();
        waitUntil([&] {
            AdvanceOutput(1024);
            return !ChannelPlaying(stream);
        });
        EXPECT_FALSE(ChannelPlaying(stream));
        EXPECT_TRUE(ChannelLengthMeasured(stream));
        EXPECT_LE(ChannelLength(stream), estimate * 8);
        EXPECT_GT(ChannelLength(stream), 0);
        FreeStream(stream);
    }
}

} // namespace
} // namespace canterel::platform::audio
