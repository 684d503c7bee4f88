/*
 * Checks how a voice effect slot and its slider level become audio parameters. A level is first
 * turned into a value for its slot, then ActiveVoiceEffect puts that value into a copy of the
 * current parameter record, and NeutralVoiceEffect gives the record for the effect switched off.
 * Both return a variant, and std::get throws if it holds another type of record than expected.
 * Fields an effect does not set must keep the values from the record passed in.
 */
#include "engine/VoiceEffectParameters.h"
#include "settings/VoiceEffectSlots.h"

#include <gtest/gtest.h>

using namespace canterel;
using namespace canterel::platform::audio;

TEST(VoiceEffectParameters, SlotsAndTheirEffects) {
    EXPECT_EQ(VoiceEffectType(1), EffectType::Reverb);
    EXPECT_EQ(VoiceEffectType(2), EffectType::Echo);
    EXPECT_EQ(VoiceEffectType(3), EffectType::Chorus);
    EXPECT_EQ(VoiceEffectType(4), EffectType::Flanger);
    EXPECT_FALSE(VoiceEffectType(0));
    EXPECT_FALSE(VoiceEffectType(5));
}

// Slot 1 runs backwards as 20 minus a fifth of the level, slot 2 halves it, slot 3 keeps it and
// slot 4 takes a tenth; other slots give 0. Division rounds down, also below zero: level 54 in
// slot 1 gives 20 - 10 = 10, and level -3 gives 20 - (-1) = 21, where rounding towards zero would
// give 20.
TEST(VoiceEffectParameters, ValuesFromLevels) {
    struct Case {
        int slot, level, value;
    };
    const Case cases[] = {{1, 0, 20},  {1, 100, 0},  {1, 54, 10}, {2, 0, 0},  {2, 99, 49},
                          {3, 37, 37}, {4, 100, 10}, {4, 19, 1},  {5, 50, 0}, {0, 50, 0},
                          {1, -3, 21}, {2, -3, -2},  {4, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(VoiceEffectValue(c.slot, c.level), c.value) << c.slot << " " << c.level;
}

// The mix is -0.012 times the cube of the value: 0 gives 0, 10 gives -12 and 20 gives -96. So
// level 0, which becomes value 20, ends at the same mix as the neutral effect. Gain, time and
// ratio come from the kept record.
TEST(VoiceEffectParameters, ReverbMixFollowsTheCubeOfTheValue) {
    const ReverbParameters kept{-3, 0, 1500, 0.25f};
    for (int v : {0, 5, 10, 20}) {
        const auto r = std::get<ReverbParameters>(ActiveVoiceEffect(1, v, kept));
        EXPECT_FLOAT_EQ(r.reverbMix, static_cast<float>(-0.012 * v * v * v));
        EXPECT_EQ(r.inGain, -3);
        EXPECT_EQ(r.reverbTime, 1500);
        EXPECT_FLOAT_EQ(r.highFreqRtRatio, 0.25f);
    }
    const auto off = std::get<ReverbParameters>(NeutralVoiceEffect(1, kept));
    EXPECT_FLOAT_EQ(off.reverbMix, -96);
    EXPECT_EQ(off.reverbTime, 1500);
}

// The kept record starts with 10 in the fields the effect must set, so a field left alone would
// show. Only panDelay passes through, both on and off.
TEST(VoiceEffectParameters, EchoOnAndOff) {
    const EchoParameters kept{10, 10, 10, 10, 1};
    const auto on = std::get<EchoParameters>(ActiveVoiceEffect(2, 37, kept));
    EXPECT_EQ(on.wetDryMix, 37);
    EXPECT_EQ(on.feedback, 50);
    EXPECT_EQ(on.leftDelay, 266);
    EXPECT_EQ(on.rightDelay, 266);
    EXPECT_EQ(on.panDelay, 1);
    const auto off = std::get<EchoParameters>(NeutralVoiceEffect(2, kept));
    EXPECT_EQ(off.wetDryMix, 0);
    EXPECT_EQ(off.feedback, 0);
    EXPECT_EQ(off.leftDelay, 0);
    EXPECT_EQ(off.rightDelay, 0);
    EXPECT_EQ(off.panDelay, 1);
}

// The two effects share a record type but not their use of the value: chorus puts it in the
// wet/dry mix, flanger in the frequency. Switched off they differ too, as chorus keeps a delay of
// 20 while flanger's goes to 0.
TEST(VoiceEffectParameters, ChorusAndFlangerOnAndOff) {
    const ModulationParameters kept{1, 1, 1, 1, 0, 1, 1};
    const auto chorus = std::get<ModulationParameters>(ActiveVoiceEffect(3, 75, kept));
    EXPECT_EQ(chorus.wetDryMix, 75);
    EXPECT_EQ(chorus.depth, 37);
    EXPECT_EQ(chorus.feedback, 50);
    EXPECT_EQ(chorus.frequency, 1);
    EXPECT_EQ(chorus.delay, 20);
    EXPECT_EQ(chorus.phase, 3);
    EXPECT_EQ(chorus.waveform, 0);
    const auto chorusOff = std::get<ModulationParameters>(NeutralVoiceEffect(3, kept));
    EXPECT_EQ(chorusOff.wetDryMix + chorusOff.depth + chorusOff.feedback + chorusOff.frequency, 0);
    EXPECT_EQ(chorusOff.delay, 20);
    EXPECT_EQ(chorusOff.phase, 0);

    const auto flanger = std::get<ModulationParameters>(ActiveVoiceEffect(4, 7, kept));
    EXPECT_EQ(flanger.wetDryMix, 50);
    EXPECT_EQ(flanger.depth, 100);
    EXPECT_EQ(flanger.feedback, -50);
    EXPECT_EQ(flanger.frequency, 7);
    EXPECT_EQ(flanger.delay, 2);
    EXPECT_EQ(flanger.phase, 2);
    EXPECT_EQ(flanger.waveform, 0);
    const auto flangerOff = std::get<ModulationParameters>(NeutralVoiceEffect(4, kept));
    EXPECT_EQ(flangerOff.wetDryMix + flangerOff.depth + flangerOff.feedback + flangerOff.frequency +
                  flangerOff.delay,
              0);
    EXPECT_EQ(flangerOff.phase, 0);
}

// Slots 1 and 2 exist but expect other record types, so a modulation record passes through them
// untouched, as it does for slots outside 1 to 4.
TEST(VoiceEffectParameters, OtherSlotsAndForeignRecordsChangeNothing) {
    const ModulationParameters record{1, 2, 3, 4, 0, 5, 1};
    for (int slot : {0, 5, -1, 1, 2}) {
        const auto on = std::get<ModulationParameters>(ActiveVoiceEffect(slot, 9, record));
        const auto off = std::get<ModulationParameters>(NeutralVoiceEffect(slot, record));
        for (const auto& r : {on, off}) {
            EXPECT_EQ(r.wetDryMix, 1);
            EXPECT_EQ(r.delay, 5);
            EXPECT_EQ(r.phase, 1);
        }
    }
}
