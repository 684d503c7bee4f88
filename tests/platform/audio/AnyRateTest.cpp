// The tempo and the key change at sample rates the vocoder's library does not take (it wants
// 8 to 192 kHz, and says so on stderr): the song keeps the tempo and key asked for, and nothing
// of the library's reaches stderr.
#include "platform/audio/BandSplitShifter.h"
#include "platform/audio/StderrFilter.h"
#include "platform/audio/Stretcher.h"

#include <QByteArrayList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

// A tone of `cycles` cycles per frame, `frames` long, the same in both channels.
std::vector<float> AnyRateTone(double cycles, int frames) {
    std::vector<float> stereo(2 * size_t(frames));
    for (int i = 0; i < frames; ++i)
        stereo[2 * size_t(i)] = stereo[2 * size_t(i) + 1] = 0.5f * float(std::sin(2 * M_PI * cycles * i));
    return stereo;
}

// Runs a shifter over `stereo` in the tempo stream's blocks, flushed at the end.
template <typename Shifter> std::vector<float> Through(Shifter& shifter, const std::vector<float>& stereo) {
    const int frames = int(stereo.size() / 2);
    std::vector<float> out;
    std::vector<float> block(2 * 4096);
    for (int at = 0; at < frames; at += 1024) {
        shifter.putSamples(stereo.data() + 2 * size_t(at), std::min(1024, frames - at));
        if (at + 1024 >= frames) shifter.flush();
        while (const int got = shifter.receiveSamples(block.data(), 4096))
            out.insert(out.end(), block.begin(), block.begin() + 2 * got);
    }
    return out;
}

// Cycles per frame of the left channel between two frames, by its upward zero crossings.
double CyclesPerFrame(const std::vector<float>& stereo, size_t from, size_t to) {
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    return crossings > 1 ? double(crossings - 1) / double(last - first) : 0;
}

// Everything written to stderr while `run` runs.
template <typename Run> QByteArrayList Stderr(Run run) {
    QByteArrayList lines;
    {
        StderrFilter catcher([&](const QByteArray& line) {
            lines << line;
            return true;
        });
        run();
    }
    return lines;
}

TEST(AnyRateTest, TempoAndKeyHoldAtEveryRateAndTheLibrarySaysNothing) {
    if (!Stretcher::Available()) GTEST_SKIP() << "no tempo and key library";
    struct Case {
        int rate;
        double tempo;
        double semitones;
    };
    const Case cases[] = {{4000, 1, 3}, {6000, 0.8, -2}, {8000, 1.25, 0}, {8000, 1, 3},
                          {44100, 1, -3}, {400000, 1.25, 0}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, tempo " << c.tempo << ", " << c.semitones);
        const double cycles = 0.02; // 80 Hz at 4 kHz, 8 kHz at 400 kHz: inside every band
        const int frames = c.rate; // a second
        std::vector<float> out;
        const QByteArrayList said = Stderr([&] {
            Stretcher stretcher(c.rate, 2);
            stretcher.setTempo(c.tempo);
            stretcher.setPitchSemiTones(c.semitones);
            stretcher.clear();
            out = Through(stretcher, AnyRateTone(cycles, frames));
        });
        EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        const double length = double(frames) / c.tempo;
        ASSERT_GE(double(out.size() / 2), length) << "every frame comes back";
        const double heard = CyclesPerFrame(out, size_t(length * 0.25), size_t(length * 0.75));
        EXPECT_NEAR(heard / cycles, std::pow(2.0, c.semitones / 12), 0.01) << "the key";
    }
}

// The band-split shifter, as the start-up warms it up, at the rates of real songs.
TEST(AnyRateTest, TheBandSplitShifterIsQuietAtEveryRate) {
    if (!Stretcher::Available()) GTEST_SKIP() << "no tempo and key library";
    for (const int rate : {8000, 11025, 22050, 44100, 400000}) {
        SCOPED_TRACE(rate);
        const QByteArrayList said = Stderr([&] {
            BandSplitShifter shifter(rate, 2);
            shifter.setPitchSemiTones(1);
            shifter.clear();
            Through(shifter, AnyRateTone(0.01, 8192));
        });
        EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    }
}

} // namespace
} // namespace canterel::platform::audio
