// The pieces of the key change: the resampler keeps a tone's level and timing at any ratio and
// removes what the lower rate cannot hold; the stretcher keeps every part of the band at its
// level through a key change, moves the tones below the split to the new key, keeps the
// song's attacks in place in both bands (the phase vocoder alone put them up to 5 ms early) and
// gives back every frame at the end.
#include "platform/audio/Resampler.h"
#include "platform/audio/Stretcher.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int ShiftRate = 44100;

double Rms(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame) {
    double sum = 0;
    for (size_t i = 2 * fromFrame; i < 2 * toFrame; ++i)
        sum += double(stereo[i]) * stereo[i];
    return std::sqrt(sum / double(2 * (toFrame - fromFrame)));
}

// The power of the left channel at one frequency (cycles per frame), against its whole power.
double ShareAt(const std::vector<float>& stereo, size_t from, size_t to, double frequency) {
    double re = 0, im = 0, total = 0;
    for (size_t i = from; i < to; ++i) {
        const double x = stereo[2 * i];
        re += x * std::cos(2 * M_PI * frequency * double(i));
        im += x * std::sin(2 * M_PI * frequency * double(i));
        total += x * x;
    }
    const double n = double(to - from);
    return (re * re + im * im) * 2 / n / total;
}

std::vector<float> ShiftTone(double hz, int frames) {
    std::vector<float> stereo(2 * size_t(frames));
    for (int i = 0; i < frames; ++i)
        stereo[2 * size_t(i)] = stereo[2 * size_t(i) + 1] =
            0.5f * float(std::sin(2 * M_PI * hz * i / ShiftRate));
    return stereo;
}

// The stretcher at a key, fed in the tempo stream's blocks and flushed at the end.
std::vector<float> Shifted(const std::vector<float>& stereo, double semitones) {
    Stretcher stretcher(ShiftRate, 2);
    stretcher.setPitchSemiTones(semitones);
    stretcher.clear();
    const int frames = int(stereo.size() / 2);
    std::vector<float> out(stereo.size() + 2 * 8192);
    int done = 0;
    for (int at = 0; at < frames; at += 1024) {
        stretcher.putSamples(stereo.data() + 2 * size_t(at), std::min(1024, frames - at));
        if (at + 1024 >= frames) stretcher.flush();
        done += stretcher.receiveSamples(out.data() + 2 * size_t(done), int(out.size() / 2) - done);
    }
    out.resize(2 * size_t(done));
    return out;
}

TEST(ResamplerTest, ToneKeepsLevelAndTimingAndWhatTheLowerRateCannotHoldGoes) {
    struct Case {
        double ratio;
        double frequency; // cycles per input frame
        bool kept;
    };
    const double rise = std::pow(2.0, 5 / 12.0);
    for (const Case c : {Case{2.0, 0.2, true}, Case{2 / std::pow(2.0, -5 / 12.0), 0.4, true},
                         Case{1 / (2 * rise), 0.15, true}, Case{0.5, 0.2, true},
                         Case{0.5, 0.3, false}, Case{1 / (2 * rise), 0.21, false}}) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.frequency);
        Resampler resampler(2);
        resampler.setRatio(c.ratio);
        const int frames = 20000;
        std::vector<float> in(2 * size_t(frames));
        for (int i = 0; i < frames; ++i)
            in[2 * size_t(i)] = in[2 * size_t(i) + 1] = float(std::sin(2 * M_PI * c.frequency * i));
        std::vector<float> out(2 * size_t(frames * c.ratio + 16));
        int made = 0;
        for (int at = 0; at < frames; at += 1000) {
            resampler.push(in.data() + 2 * size_t(at), 1000);
            made += resampler.pull(out.data() + 2 * size_t(made), int(out.size() / 2) - made);
        }
        // Away from both ends, where the window reaches past the input.
        const int from = 2 * resampler.reach() + 100;
        const int to = made - 2 * resampler.reach();
        double error = 0, level = 0;
        for (int n = from; n < to; ++n) {
            const double expected = c.kept ? std::sin(2 * M_PI * c.frequency * n / c.ratio) : 0;
            error += std::pow(out[2 * size_t(n)] - expected, 2);
            level += 0.5;
        }
        EXPECT_LT(10 * std::log10(error / level), -50) << "dB from the expected sine";
        // All but the input the window still waits for.
        EXPECT_GE(made, int((frames - resampler.reach() - 1) * c.ratio));
    }
}

TEST(StretcherKeyChangeTest, EveryPartOfTheBandKeepsItsLevelAndTheToneBelowTheSplitMoves) {
    const int frames = ShiftRate;
    for (const double semitones : {5.0, -5.0, 12.0, -12.0, 2.0}) {
        const double scale = std::pow(2.0, semitones / 12);
        for (const double hz : {220.0, 3000.0, 14000.0}) {
            SCOPED_TRACE(testing::Message() << semitones << " semitones, " << hz << " Hz");
            const std::vector<float> out = Shifted(ShiftTone(hz, frames), semitones);
            ASSERT_GE(out.size() / 2, size_t(frames)) << "every frame comes back";
            const size_t from = 4096;
            const double level = 0.5 / std::sqrt(2.0);
            EXPECT_NEAR(20 * std::log10(Rms(out, from, frames) / level), 0, 3) << "dB";
            // The last frames too: nothing is left inside at the end.
            EXPECT_NEAR(20 * std::log10(Rms(out, frames - 2205, frames) / level), 0, 3) << "dB";
            if (hz < 5000) {
                EXPECT_GT(ShareAt(out, from, frames, hz * scale / ShiftRate), 0.9) << "at the new key";
            }
        }
    }
}

TEST(StretcherKeyChangeTest, AClickStaysInPlaceInBothBands) {
    const int frames = ShiftRate;
    std::vector<float> clicks(2 * size_t(frames));
    for (int at = 5000; at < frames - 5000; at += 8000)
        for (int c = 0; c < 2; ++c)
            clicks[2 * size_t(at) + c] = clicks[2 * size_t(at + 1) + c] = 1;
    for (const double semitones : {5.0, -5.0, 2.0, -2.0}) {
        SCOPED_TRACE(semitones);
        const std::vector<float> out = Shifted(clicks, semitones);
        ASSERT_GE(out.size() / 2, size_t(frames));
        for (int at = 5000; at < frames - 5000; at += 8000) {
            // The loudest moment near the click: of the high band alone (a difference of
            // neighbours, shifted without a window) within a millisecond of it, of the whole
            // within the low band's vocoder's few.
            int loudest = 0, loudestHigh = 0;
            double peak = 0, peakHigh = 0;
            for (int i = at - 2000; i < at + 2000; ++i) {
                const double x = std::abs(out[2 * size_t(i)]);
                const double high = std::abs(out[2 * size_t(i)] - out[2 * size_t(i - 1)]);
                if (x > peak) peak = x, loudest = i;
                if (high > peakHigh) peakHigh = high, loudestHigh = i;
            }
            EXPECT_NEAR(loudest, at, ShiftRate * 2.5 / 1000) << "click at " << at;
            EXPECT_NEAR(loudestHigh, at, ShiftRate / 1000) << "click at " << at;
        }
    }
}

} // namespace
} // namespace canterel::platform::audio
