/*
 * Drives the effects directly, with no stream or device, on generated tones, noise and impulses.
 * An effect is created for a rate and channel count, takes a parameter record, and then changes
 * interleaved samples in place, so the tests keep a copy of the input to compare with. A new
 * record glides in while the next block is processed; tests that need the settled sound therefore
 * spend one block before they measure. Two tables of settings, one silent in effect and one near
 * the extremes, feed several tests, and one test pairs its own rows with the neutral table by
 * index.
 */
#include "Signals.h"
#include "platform/audio/effects/Effect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

using namespace canterel::platform::audio;
using namespace canterel::test;

namespace {

constexpr int EffectBlock = 512;

// Runs interleaved stereo samples through `effect` in device-sized blocks.
void ProcessAll(Effect& effect, std::vector<float>& samples, int block = EffectBlock) {
    // Two samples make a stereo frame, so this helper does not suit mono data. The last block may
    // be short: 44100 frames give 86 blocks of 512 and one of 68.
    const int frames = static_cast<int>(samples.size() / 2);
    for (int done = 0; done < frames; done += block)
        effect.process(samples.data() + 2 * done, std::min(block, frames - done));
}

// The type must be one the factory knows, since its result is used without a null check. The
// record is set before the first block, but the effect still glides to it from its defaults.
std::unique_ptr<Effect> Make(EffectType type, const EffectParameters& parameters) {
    auto effect = CreateEffect(type, Rate, 2);
    effect->setParameters(parameters);
    return effect;
}

struct Case {
    const char* name;
    EffectType type;
    EffectParameters parameters;
};

// Switched-off records, as the voice slots and the song's flat equaliser use them.
const Case NeutralCases[] = {
    {"eq_flat", EffectType::ParamEq, ParamEqParameters{125, 18, 0}},
    {"reverb_off", EffectType::Reverb, ReverbParameters{0, -96, 1000, 0.001f}},
    {"echo_off", EffectType::Echo, EchoParameters{0, 0, 0, 0, 0}},
    {"chorus_off", EffectType::Chorus, ModulationParameters{0, 0, 0, 0, 1, 20, 0}},
    {"flanger_off", EffectType::Flanger, ModulationParameters{0, 0, 0, 0, 1, 0, 0}},
};

// Each effect near its strongest.
const Case StrongCases[] = {
    {"reverb", EffectType::Reverb, ReverbParameters{0, 0, 3000, 0.999f}},
    {"chorus", EffectType::Chorus, ModulationParameters{100, 100, 99, 10, 1, 20, 4}},
    {"chorus_triangle", EffectType::Chorus, ModulationParameters{100, 100, -99, 10, 0, 20, 0}},
    {"flanger", EffectType::Flanger, ModulationParameters{100, 100, -99, 10, 1, 4, 2}},
    {"flanger_positive", EffectType::Flanger, ModulationParameters{100, 100, 99, 0.1f, 0, 4, 3}},
    {"echo", EffectType::Echo, EchoParameters{100, 100, 1, 50, 1}},
};

// One NaN or infinity fails the whole buffer. This catches a feedback path that has blown up,
// which a comparison of peaks could miss because NaN compares false with everything.
bool Finite(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

TEST(Effects, NeutralSettingsLeaveSamplesBitIdentical) {
    for (const auto& c : NeutralCases) {
        SCOPED_TRACE(c.name);
        auto effect = Make(c.type, c.parameters);
        const auto input = Noise(1.0);
        // The first block glides from the defaults; from the second on nothing may change.
        std::vector<float> first(input.begin(), input.begin() + 2 * EffectBlock);
        effect->process(first.data(), EffectBlock);
        std::vector<float> rest(input.begin() + 2 * EffectBlock, input.end());
        ProcessAll(*effect, rest);
        // Comparing bytes, four to a float, is stricter than comparing values: even a zero that
        // changed its sign would fail.
        EXPECT_EQ(0, std::memcmp(rest.data(), input.data() + 2 * EffectBlock, rest.size() * 4));
    }
}

TEST(Effects, SwitchedOffAfterUseIsBitIdenticalAgain) {
    // Index 0, the flat equaliser, is left out, so the order of the table decides which effect
    // this test skips.
    for (size_t i = 1; i < std::size(NeutralCases); ++i) {
        const auto& off = NeutralCases[i];
        SCOPED_TRACE(off.name);
        auto effect = CreateEffect(off.type, Rate, 2);
        auto warm = Tone(440, 0.5);
        ProcessAll(*effect, warm); // the defaults are audible
        effect->setParameters(off.parameters);
        // This block takes up the glide to the switched-off record and its output is not checked.
        // Whatever the warm-up tone left inside the effect must not be heard in the noise that
        // follows.
        std::vector<float> glide(2 * EffectBlock, 0.1f);
        effect->process(glide.data(), EffectBlock);
        const auto input = Noise(0.5);
        auto output = input;
        ProcessAll(*effect, output);
        EXPECT_EQ(0, std::memcmp(output.data(), input.data(), input.size() * 4));
    }
}

TEST(Effects, FactoryGivesEveryTypeWithItsRecord) {
    for (auto type : {EffectType::ParamEq, EffectType::Reverb, EffectType::Echo, EffectType::Chorus,
                      EffectType::Flanger}) {
        auto effect = CreateEffect(type, Rate, 2);
        ASSERT_NE(effect, nullptr);
        const auto record = effect->parameters();
        // Chorus and flanger share one record type. Comparing the two flags checks both
        // directions: these two must hold it and the other three must not.
        const bool modulation = type == EffectType::Chorus || type == EffectType::Flanger;
        EXPECT_EQ(modulation, std::holds_alternative<ModulationParameters>(record));
    }
    // A value outside the five types above gives a null pointer instead of some default effect.
    EXPECT_EQ(CreateEffect(static_cast<EffectType>(5), Rate, 2), nullptr);
}

TEST(Effects, ParametersReadBackAndForeignRecordsAreIgnored) {
    auto effect = CreateEffect(EffectType::Echo, Rate, 2);
    const EchoParameters set{25, 50, 266, 266, 1};
    effect->setParameters(set);
    effect->setParameters(ReverbParameters{});
    // std::get throws if the variant holds another type, so this line alone would fail the test
    // had the reverb record replaced the echo's.
    const auto back = std::get<EchoParameters>(effect->parameters());
    EXPECT_EQ(back.wetDryMix, 25);
    EXPECT_EQ(back.leftDelay, 266);
    EXPECT_EQ(back.panDelay, 1);
}

struct EqCase {
    float center;
    float bandwidth;
    float gain;
    double probe;      // Hz of the tone measured
    double expectedDb; // its change
};

TEST(Effects, EqualiserBandChangesItsToneAndSparesOthers) {
    const EqCase cases[] = {
        // Centre tones move by the gain.
        {125, 18, 15, 125, 15},
        {125, 18, -15, 125, -15},
        {10000, 18, 15, 10000, 15},
        {10000, 18, -15, 10000, -15},
        {125, 12, 15, 125, 15},
        {10000, 12, -15, 10000, -15},
        // Ten semitones wide: a tone two octaves away stays.
        {125, 10, 15, 500, 0},
        {125, 10, -15, 500, 0},
        {10000, 10, 15, 2500, 0},
        {10000, 10, -15, 2500, 0},
        {125, 10, 15, 31.25, 0},
        // The song's 18-semitone bands: three octaves away stays.
        {125, 18, 15, 1000, 0},
        {125, 18, -15, 1000, 0},
        {10000, 18, 15, 1250, 0},
        {10000, 18, -15, 1250, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.center << " Hz " << c.bandwidth << " st " << c.gain
                                        << " dB, probe " << c.probe);
        auto effect = Make(EffectType::ParamEq, ParamEqParameters{c.center, c.bandwidth, c.gain});
        const auto input = Tone(c.probe, 1.0);
        auto output = input;
        ProcessAll(*effect, output);
        // The second argument of Rms is the first frame measured. Skipping half a second keeps the
        // glide from the defaults and the filter's own start out of the ratio.
        const int settle = Rate / 2;
        // The ratio of levels is compared in decibels with 1 dB to spare: for +15 dB the tone must
        // grow by a factor between about 5.0 and 6.3.
        EXPECT_NEAR(Db(Rms(output, settle) / Rms(input, settle)), c.expectedDb, 1.0);
    }
}

TEST(Effects, EchoRepeatsAnImpulseAtTheSetDelays) {
    auto effect = Make(EffectType::Echo, EchoParameters{50, 50, 266, 100, 0});
    // A silent block lets the record glide in without putting any sound into the delay lines, so
    // the impulse meets settled values.
    std::vector<float> settle(2 * EffectBlock, 0.0f);
    effect->process(settle.data(), EffectBlock);
    std::vector<float> samples(2 * Rate, 0.0f);
    // Opposite signs tell the channels apart, so a repeat on the wrong side would show.
    samples[0] = 1;  // left
    samples[1] = -1; // right
    ProcessAll(*effect, samples);
    const int left = 11731; // 266 ms at 44.1 kHz
    const int right = 4410;
    EXPECT_FLOAT_EQ(samples[0], 0.5f); // the dry half
    // Frame n has its left sample at 2 * n, so the first repeat is at 2 * left and the second,
    // twice as late, at 4 * left. The wet half of the impulse gives 0.5, and one pass through the
    // 50 % feedback gives 0.25.
    EXPECT_FLOAT_EQ(samples[2 * left], 0.5f);
    EXPECT_FLOAT_EQ(samples[4 * left], 0.25f); // fed back at 50 %
    EXPECT_FLOAT_EQ(samples[2 * right + 1], -0.5f);
    EXPECT_FLOAT_EQ(samples[4 * right + 1], -0.25f);
    // The frames on either side of the repeat are exactly zero: the delay is a whole number of
    // frames and the impulse is not smeared over its neighbours.
    EXPECT_EQ(samples[2 * (left - 1)], 0.0f);
    EXPECT_EQ(samples[2 * (left + 1)], 0.0f);
}

TEST(Effects, PanDelayMovesEachRepeatToTheOtherSide) {
    auto effect = Make(EffectType::Echo, EchoParameters{100, 50, 100, 100, 1});
    std::vector<float> settle(2 * EffectBlock, 0.0f);
    effect->process(settle.data(), EffectBlock);
    std::vector<float> samples(2 * Rate, 0.0f);
    samples[0] = 1;
    ProcessAll(*effect, samples);
    const int d = 4410;
    // With a mix of 100 nothing dry remains. The left impulse returns at full level on the left
    // after 100 ms, then at half level on the right after 200 ms, and the opposite side is silent
    // each time.
    EXPECT_FLOAT_EQ(samples[2 * d], 1.0f);
    EXPECT_EQ(samples[2 * d + 1], 0.0f);
    EXPECT_EQ(samples[4 * d], 0.0f);
    EXPECT_FLOAT_EQ(samples[4 * d + 1], 0.5f);
}

TEST(Effects, StrongSettingsChangeAToneAndStayBounded) {
    for (const auto& c : StrongCases) {
        SCOPED_TRACE(c.name);
        auto effect = Make(c.type, c.parameters);
        const auto input = Tone(440, 10.0);
        auto output = input;
        ProcessAll(*effect, output);
        ASSERT_TRUE(Finite(output));
        double change = 0;
        for (size_t i = 0; i < input.size(); ++i)
            change += double(output[i] - input[i]) * (output[i] - input[i]);
        change = std::sqrt(change / static_cast<double>(input.size()));
        // The difference from the input must have at least a tenth of the input's level, so an
        // effect that merely passes the tone through fails.
        EXPECT_GT(change / Rms(input), 0.1);
        // Ordering by magnitude finds a peak below zero as well.
        const float peak = *std::max_element(output.begin(), output.end(), [](float a, float b) {
            return std::fabs(a) < std::fabs(b);
        });
        EXPECT_LT(std::fabs(peak), 100 * 0.25f);
        // After the input stops the tail dies away instead of running on.
        std::vector<float> silence(2 * Rate * 30, 0.0f);
        // The same effect goes on with its delay lines full, and only the last of the 30 silent
        // seconds is measured. Feedback that sustained itself would still be loud there.
        ProcessAll(*effect, silence);
        ASSERT_TRUE(Finite(silence));
        EXPECT_LT(Rms(silence, 29 * Rate), 1e-3);
    }
}

TEST(Effects, ReverbTailFollowsTheReverbTime) {
    auto measureTail = [](float ms, float ratio) {
        // Each measurement builds a new effect, so no tail carries over from the one before.
        auto effect = Make(EffectType::Reverb, ReverbParameters{0, 0, ms, ratio});
        auto burst = Noise(0.5);
        ProcessAll(*effect, burst);
        std::vector<float> tail(2 * Rate, 0.0f);
        ProcessAll(*effect, tail);
        return Rms(tail, Rate / 2); // 0.5 s to 1 s after the burst
    };
    EXPECT_GT(measureTail(3000, 0.5f), 10 * measureTail(300, 0.5f));
    // Even with the treble dying at once, the low part of the tail rings on.
    EXPECT_GT(measureTail(1000, 0.001f), 1e-4);
    // A ratio near 1 lets the treble ring about as long as the bass, which leaves more energy in
    // the tail.
    EXPECT_GT(measureTail(1000, 0.999f), measureTail(1000, 0.001f));
}

// A setting that changes while a tone plays glides in: the step between neighbouring samples
// never grows beyond what the tone itself has once the new setting has settled.
TEST(Effects, ChangesGlideWithoutClicks) {
    const Case changes[] = {
        {"eq", EffectType::ParamEq, ParamEqParameters{125, 18, 15}},
        {"reverb", EffectType::Reverb, ReverbParameters{0, 0, 1000, 0.5f}},
        {"echo", EffectType::Echo, EchoParameters{50, 50, 266, 266, 0}},
        {"chorus", EffectType::Chorus, ModulationParameters{100, 50, 50, 1, 1, 20, 3}},
        {"flanger", EffectType::Flanger, ModulationParameters{50, 100, -50, 5, 1, 2, 2}},
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        const auto& c = changes[i];
        SCOPED_TRACE(c.name);
        // Row i starts from neutral row i, so both tables must list the effects in the same order;
        // otherwise the effect would get a foreign record and stay at its defaults.
        auto effect = Make(c.type, NeutralCases[i].parameters);
        auto tone = Tone(125, 3.0);
        const int frames = static_cast<int>(tone.size() / 2);
        double glideStep = 0;
        double settledStep = 0;
        for (int done = 0, block = 0; done < frames; done += EffectBlock, ++block) {
            // The new record arrives at block 20, and that block gives the glide's largest step.
            // Blocks 21 to 60 are left out while delays and tails fill up, and the steps after
            // them show what the settled sound has by itself.
            if (block == 20) effect->setParameters(c.parameters);
            const int n = std::min(EffectBlock, frames - done);
            float* start = tone.data() + 2 * done;
            effect->process(start, n);
            // Starting at 1 keeps the look back of one frame inside the block; in the first block
            // it would otherwise read before the buffer.
            for (int f = 1; f < n; ++f) {
                const double step = std::fabs(start[2 * f] - start[2 * f - 2]);
                if (block == 20)
                    glideStep = std::max(glideStep, step);
                else if (block > 60)
                    settledStep = std::max(settledStep, step);
            }
        }
        EXPECT_LE(glideStep, 1.25 * settledStep);
    }
}

// The GUI thread changes settings as fast as it can while the device thread processes.
TEST(Effects, SettingsFromAnotherThreadWhileProcessing) {
    auto effect = CreateEffect(EffectType::Chorus, Rate, 2);
    std::atomic<bool> done{false};
    // The thread uses the effect and the flag by reference, so it has to be joined before either
    // goes out of scope. The mix runs through 0 to 99 and the last field through 0 to 4, so the
    // settings differ from one call to the next.
    std::thread gui([&] {
        for (int i = 0; !done; ++i)
            effect->setParameters(ModulationParameters{float(i % 100), 50, 50, 1, 1, 20, i % 5});
    });
    auto samples = Noise(2.0);
    // Smaller blocks mean more calls, 345 for these two seconds, and so more chances for a change
    // to arrive between or during them.
    ProcessAll(*effect, samples, 256);
    done = true;
    gui.join();
    // The sound depends on how the threads interleave, so only its being finite can be checked.
    EXPECT_TRUE(Finite(samples));
}

TEST(Effects, MonoStreamsWork) {
    for (const auto& c : StrongCases) {
        SCOPED_TRACE(c.name);
        // Make is fixed to stereo at the common rate, so the effect is built by hand here. With
        // one channel the sample count is the frame count, and the whole second goes through in a
        // single call.
        auto effect = CreateEffect(c.type, 22050, 1);
        effect->setParameters(c.parameters);
        std::vector<float> mono(22050);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.25f * static_cast<float>(std::sin(0.1 * double(i)));
        effect->process(mono.data(), static_cast<int>(mono.size()));
        EXPECT_TRUE(Finite(mono));
    }
}
