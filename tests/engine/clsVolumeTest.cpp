/*
 * Checks the mixer class against a fake sound system: levels go in through clsVolume as fractions,
 * percentages or raw steps, and the tests read back the raw value that reached the card. The fake
 * backend must be in place before a clsVolume is created, because the tests expect card names and
 * control ranges right after construction. The card names land in the global AudioDeviceNames,
 * which is cleared around each test.
 */
#include "engine/clsVolume.h"

#include "settings/ThemeClass.h"
#include "platform/mixer/FakeMixer.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using platform::FakeMixerBackend;
using platform::SimpleElement;

// Gives the control a volume and a switch in one direction only, playback or capture, with the
// range on that side.
SimpleElement element(const char* name, long minimum, long maximum, bool capture = false) {
    SimpleElement e;
    e.name = QString::fromLatin1(name);
    if (capture) {
        e.captureVolume = e.captureSwitch = true;
        e.captureMin = minimum;
        e.captureMax = maximum;
    } else {
        e.playbackVolume = e.playbackSwitch = true;
        e.playbackMin = minimum;
        e.playbackMax = maximum;
    }
    return e;
}

class ClsVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDeviceNames = {};
        // Most ranges differ, so a returned maximum tells which control was bound. The microphone
        // starts at 10 rather than 0 to show that the minimum is added in.
        backend_.addCard(QStringLiteral("First card"),
                         {element("Master", 0, 100), element("PCM", 0, 255),
                          element("Synth", 0, 65535), element("Mic", 10, 110),
                          element("Line", 0, 31), element("Bass", 0, 15), element("Treble", 0, 15),
                          element("Capture", 0, 63, true)});
        backend_.addCard(QStringLiteral("Second card"), {element("Master", 0, 31)});
    }
    void TearDown() override { AudioDeviceNames = {}; }

    FakeMixerBackend backend_;
    // Declared after backend_, so it is destroyed first and the backend outlives its registration.
    platform::ScopedMixerBackend scope_{backend_};
    long volume(int card, const char* slot) {
        return backend_.card(card).volumes.value(QString::fromLatin1(slot));
    }
};

TEST_F(ClsVolumeTest, ListsCardsAndSelectsTheFirstWithoutSettings) {
    clsVolume mixer;
    EXPECT_EQ(AudioDeviceNames[0], QStringLiteral("First card"));
    EXPECT_EQ(AudioDeviceNames[1], QStringLiteral("Second card"));
    EXPECT_TRUE(AudioDeviceNames[2].isEmpty());
    EXPECT_EQ(mixer.MixerSelect(), 0);
    EXPECT_EQ(mixer.VolumeMax(), 100);
    EXPECT_EQ(mixer.WaveMax(), 255);
    EXPECT_EQ(mixer.VolBassMax(), 15);
    // Selecting another card reads the master range anew: 31 instead of 100.
    mixer.SetMixerSelect(1);
    EXPECT_EQ(mixer.VolumeMax(), 31);
}

TEST_F(ClsVolumeTest, FractionsPercentAndRaw) {
    clsVolume mixer;
    mixer.SetMidiLevel(0.5);
    // 0.5 * 65535 = 32767.5, rounded down. Reading back therefore gives slightly less than 0.5.
    EXPECT_EQ(volume(0, "Synth/playback"), 32767);
    EXPECT_NEAR(mixer.MidiLevel(), 32767.0 / 65535, 1e-9);
    mixer.SetMicOutLevel(0.5f);
    EXPECT_EQ(volume(0, "Mic/playback"), 60); // floor(0.5 * 100) + 10
    // The minimum is taken off again: (60 - 10) / 100 = 0.5.
    EXPECT_FLOAT_EQ(mixer.MicInLevel(), 0.5f);
    mixer.SetVolumeLevel(70);
    EXPECT_EQ(mixer.VolumeLevel(), 70);
    // Bass is set in raw steps of its 0 to 15 range, not in percent.
    mixer.SetVolumeLevelBass(9);
    EXPECT_EQ(mixer.VolumeLevelBass(), 9);
    mixer.SetVolumeMute(true);
    EXPECT_TRUE(mixer.VolumeMute());
    mixer.SetVolumeMute(false);
    EXPECT_FALSE(mixer.VolumeMute());
}

TEST_F(ClsVolumeTest, CurrentLineFollowsTheRecordingInput) {
    clsVolume mixer;
    EXPECT_EQ(mixer.VolumeCurrent(), 0);   // no line bound yet
    mixer.ChangeCurrentDevice(0x02000000); // line input
    EXPECT_EQ(mixer.CurrentMax(), 31);
    mixer.SetVolumeCurrent(50);
    EXPECT_EQ(volume(0, "Line/playback"), 16); // round(15.5) to even
    // 16 of 31 is 51.6 %, so the 50 written reads back as 52.
    EXPECT_EQ(mixer.VolumeCurrent(), 52);
    mixer.ChangeCurrentDevice(0x0B000000); // unknown type keeps the binding
    EXPECT_EQ(mixer.CurrentMax(), 31);
    mixer.ChangeCurrentDevice(0x08000001); // wave input: the capture line
    EXPECT_EQ(mixer.CurrentMax(), 63);
    mixer.SetCurrentMute(true);
    EXPECT_TRUE(mixer.CurrentMute());
}

TEST_F(ClsVolumeTest, MissingControlsReadZeroAndIgnoreWrites) {
    clsVolume mixer;
    // The second card has nothing but a master control.
    mixer.SetMixerSelect(1);
    EXPECT_EQ(mixer.VolTrebleMax(), 15); // slots keep what the first card gave
    EXPECT_EQ(mixer.WaveTrebleMin(), 0);
    // The first card's controls are not reached through the second card.
    mixer.SetVolumeLevelTreble(3);
    EXPECT_EQ(volume(0, "Treble/playback"), 0);
    EXPECT_EQ(mixer.VolumeLevelTreble(), 0);
    // No synth control here, so the level is a plain 0 with no division by an empty range showing
    // through.
    EXPECT_DOUBLE_EQ(mixer.MidiLevel(), 0);
}

TEST(ClsVolumeNoCard, SelectsDeviceZeroAndResetsTheSetting) {
    FakeMixerBackend none;
    platform::ScopedMixerBackend scope(none);
    AudioDeviceNames = {};
    clsVolume mixer;
    EXPECT_EQ(mixer.MixerSelect(), 0);
    for (const QString& name : AudioDeviceNames)
        EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(mixer.VolBassMax(), 0);
    EXPECT_EQ(mixer.VolTrebleMin(), 0);
    // Without a card the write has nowhere to go, and the level stays 0.
    mixer.SetVolumeLevel(5);
    EXPECT_EQ(mixer.VolumeLevel(), 0);
}

} // namespace
} // namespace canterel
