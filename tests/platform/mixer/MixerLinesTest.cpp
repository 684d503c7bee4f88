/*
 * Checks how a card's named elements turn into mixer lines with volume, mute and bass controls.
 * The tests describe elements, give them to a fake backend as a card, put that backend in place
 * for the scope of the test and open the card through MixerDevice. Controls are then looked up by
 * line and kind and used by their id, and the fake card shows what reached the elements. The last
 * two tests use the null mixer and the machine's own device instead.
 */
#include "platform/mixer/MixerLines.h"

#include "platform/mixer/FakeMixer.h"
#include "platform/mixer/NullMixer.h"

#include <gtest/gtest.h>

namespace canterel::platform {
namespace {

// The capture side keeps its defaults, so the element stands for an output only. The switch is
// what the mute control works on.
SimpleElement playback(const char* name, long minimum, long maximum) {
    SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.playbackVolume = e.playbackSwitch = true;
    e.playbackMin = minimum;
    e.playbackMax = maximum;
    return e;
}

SimpleElement capture(const char* name, long minimum, long maximum) {
    SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.captureVolume = e.captureSwitch = true;
    e.captureMin = minimum;
    e.captureMax = maximum;
    return e;
}

TEST(MixerLines, ElementsStandForLines) {
    FakeMixerBackend backend;
    backend.addCard(QStringLiteral("Card"),
                    {playback("Master", 0, 87), playback("PCM", 0, 255), playback("Mic", 0, 31),
                     playback("Bass", 10, 110), capture("Capture", 0, 63)});
    // Declared after the backend, so it is destroyed first and the backend outlives its use.
    ScopedMixerBackend scope(backend);
    const auto device = MixerDevice::open(0);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->productName(), QStringLiteral("Card"));
    // The maximum tells the elements apart, since the volume ranges differ. A mute control has the
    // maximum 1 whatever the element's volume range is.
    struct Case {
        quint32 line, control;
        const char* element;
        qint32 maximum;
    } cases[] = {
        {DstSpeakers, ControlVolume, "Master", 87}, {DstSpeakers, ControlMute, "Master", 1},
        {SrcWaveOut, ControlVolume, "PCM", 255},    {SrcMicrophone, ControlVolume, "Mic", 31},
        {DstSpeakers, ControlBass, "Bass", 110},    {DstWaveIn, ControlVolume, "Capture", 63},
        {DstWaveIn, ControlMute, "Capture", 1},
    };
    for (const auto& c : cases) {
        const auto control = device->findControl(c.line, c.control);
        ASSERT_TRUE(control) << c.element;
        EXPECT_EQ(control->shortName, QString::fromLatin1(c.element));
        EXPECT_EQ(control->maximum, c.maximum);
        EXPECT_NE(control->id, 0u);
    }
    // Bass is the one element here with a minimum other than 0, which shows that the lower bound
    // is carried over too.
    EXPECT_EQ(device->findControl(DstSpeakers, ControlBass)->minimum, 10);
    // A control exists only where an element backs it: the card has no treble or synthesizer
    // element, and its bass belongs to the speakers, not to the wave line.
    EXPECT_FALSE(device->findControl(DstSpeakers, ControlTreble));
    EXPECT_FALSE(device->findControl(SrcSynthesizer, ControlVolume));
    EXPECT_FALSE(device->findControl(SrcWaveOut, ControlBass));
    EXPECT_FALSE(device->findControl(DstSpeakers, ControlPan));
    EXPECT_FALSE(MixerDevice::open(1));
}

TEST(MixerLines, ValuesAndMutesReachTheElements) {
    FakeMixerBackend backend;
    backend.addCard(QStringLiteral("Card"),
                    {playback("Master", -20, 80), capture("Capture", 0, 63)});
    ScopedMixerBackend scope(backend);
    auto device = MixerDevice::open(0);
    const auto volume = device->findControl(DstSpeakers, ControlVolume);
    const auto mute = device->findControl(DstSpeakers, ControlMute);
    const auto recordMute = device->findControl(DstWaveIn, ControlMute);
    // Before a first write the volume reads as the element's minimum. Levels pass through
    // unscaled, so 40 is stored as 40 even in the range -20 to 80.
    EXPECT_EQ(device->value(volume->id), -20);
    EXPECT_TRUE(device->setValue(volume->id, 40));
    EXPECT_EQ(backend.card(0).volumes.value(QStringLiteral("Master/playback")), 40);
    EXPECT_EQ(device->value(mute->id), 0);
    // A mute is the element's switch turned round: mute 1 turns the switch off, and a switch that
    // is off reads back as mute 1.
    EXPECT_TRUE(device->setValue(mute->id, 1));
    EXPECT_FALSE(backend.card(0).switches.value(QStringLiteral("Master/playback")));
    EXPECT_EQ(device->value(mute->id), 1);
    device->setValue(recordMute->id, 1);
    EXPECT_FALSE(backend.card(0).switches.value(QStringLiteral("Capture/capture")));
    // No control has the id 0, so reading it gives no value and writing to it fails.
    EXPECT_FALSE(device->value(0));
    EXPECT_FALSE(device->setValue(0, 5));
}

TEST(NullMixer, EveryControlHasRangeZero) {
    NullMixerCard card;
    EXPECT_FALSE(card.name().isEmpty());
    for (const SimpleElement& e : card.elements()) {
        EXPECT_EQ(e.playbackMax, 0) << e.name.toStdString();
        EXPECT_EQ(e.captureMax, 0);
    }
    EXPECT_EQ(card.volume(QStringLiteral("Master"), MixerDirection::Playback), 0);
    // A write counts as done even for a level outside the empty range, so callers need no special
    // case for a machine without a mixer.
    EXPECT_TRUE(card.setVolume(QStringLiteral("Master"), MixerDirection::Playback, 3));
}

TEST(AlsaMixer, OpensCardZeroOrTheNullMixer) {
    // The machine's own cards (or the null mixer without any) are only read here.
    const auto device = MixerDevice::open(0);
    // What the device is called depends on the machine, so only its presence and a name are
    // checked.
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->productName().isEmpty());
}

} // namespace
} // namespace canterel::platform
