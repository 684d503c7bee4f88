/*
 * Checks the numbered recording inputs that are made from a card's capture elements. Each test
 * fills the fake backend, then calls the functions by input number; RecordGetInput packs the type,
 * the off flag and the level from 0 to 100 into one word, and RecordSetInput takes flags and a
 * level in the same form. The fake card's switches and volumes show which element was reached. The
 * last tests cover the single microphone offered when there is no input element or no card.
 */
#include "platform/mixer/RecordingInputs.h"

#include "platform/mixer/FakeMixer.h"

#include <gtest/gtest.h>

namespace canterel::platform {
namespace {

SimpleElement inputElement(const char* name, long minimum, long maximum) {
    SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.captureVolume = e.captureSwitch = true;
    e.captureMin = minimum;
    e.captureMax = maximum;
    return e;
}

// Has no capture side, so it must not be counted as an input.
SimpleElement playbackOnly(const char* name) {
    SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.playbackVolume = e.playbackSwitch = true;
    e.playbackMax = 31;
    return e;
}

class RecordingInputsTest : public ::testing::Test {
protected:
    FakeMixerBackend backend_;
    // Must stay below backend_: members are built in order and destroyed in reverse, so the
    // backend exists for as long as the scope refers to it.
    ScopedMixerBackend scope_{backend_};
};

TEST_F(RecordingInputsTest, CaptureElementsAreTheInputsWithTheirTypes) {
    backend_.addCard(QStringLiteral("Card"),
                     {playbackOnly("Master"), inputElement("Line", 0, 31), inputElement("Capture", 0, 63),
                      inputElement("Front Mic", 0, 31), inputElement("CD", 0, 31), inputElement("Mic", 0, 31),
                      inputElement("Odd", 0, 31)});
    // Inputs are numbered in the card's order with Master and Capture left out: Line is 0, Front
    // Mic 1, CD 2, Mic 3 and Odd 4. A name that fits no known type still makes an input, of
    // undefined type.
    const struct {
        const char* name;
        quint32 type;
    } expected[] = {{"Line", InputTypeLine}, {"Front Mic", InputTypeMic}, {"CD", InputTypeCd},
                    {"Mic", InputTypeMic},   {"Odd", InputTypeUndefined}};
    int i = 0;
    for (const auto& input : expected) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(RecordInputName(i), QString::fromLatin1(input.name));
        EXPECT_EQ(static_cast<quint32>(RecordGetInput(i)) & InputTypeMask, input.type);
        ++i;
    }
    // Here i is 5, one past the last input. The failure value -1 has all bits set, so a caller
    // must test for it before masking out a type or a level.
    EXPECT_FALSE(RecordInputName(i));
    EXPECT_EQ(RecordGetInput(i), -1);
    EXPECT_FALSE(RecordSetInput(i, InputOn));
    EXPECT_FALSE(RecordInputName(-1));
}

TEST_F(RecordingInputsTest, SwitchesAndLevelsReachTheElement) {
    const int number = backend_.addCard(QStringLiteral("Card"),
                                        {inputElement("Capture", 0, 63), inputElement("Mic", 0, 31)});
    auto& card = backend_.card(number);
    // Input 0 is Mic, although Capture comes first on the card.
    ASSERT_TRUE(RecordSetInput(0, InputOff));
    // The fallback is the opposite of what is expected, so a switch that was not written fails the
    // check.
    EXPECT_FALSE(card.switches.value(QStringLiteral("Mic/capture"), true));
    EXPECT_TRUE(static_cast<quint32>(RecordGetInput(0)) & InputOff);
    // The master capture element is not an input: switching every input off leaves it on.
    EXPECT_TRUE(card.switches.value(QStringLiteral("Capture/capture"), true));
    ASSERT_TRUE(RecordSetInput(0, InputOn | InputLevel | 50));
    EXPECT_TRUE(card.switches.value(QStringLiteral("Mic/capture"), false));
    EXPECT_EQ(card.volumes.value(QStringLiteral("Mic/capture")), 16); // 15.5 rounded
    const quint32 word = static_cast<quint32>(RecordGetInput(0));
    EXPECT_EQ(word & InputOff, 0u);
    // The level is read back from the element, not remembered: 50 percent of 31 is stored as 16,
    // and 16 of 31 is 51.6 percent, which rounds to 52.
    EXPECT_EQ(word & 0xFFFF, 52u); // 16 of 31
    // A level may be set without an on or off flag.
    ASSERT_TRUE(RecordSetInput(0, InputLevel | 100));
    EXPECT_EQ(static_cast<quint32>(RecordGetInput(0)) & 0xFFFF, 100u);
}

TEST_F(RecordingInputsTest, ACardWithoutInputsHasOneMicrophone) {
    const int number = backend_.addCard(QStringLiteral("Card"),
                                        {playbackOnly("Master"), inputElement("Capture", 0, 100)});
    // With no other capture element, the master Capture element itself serves as the one input.
    // Its range of 0 to 100 makes percent and element level the same number.
    EXPECT_EQ(RecordInputName(0), QStringLiteral("Microphone"));
    EXPECT_FALSE(RecordInputName(1));
    EXPECT_EQ(static_cast<quint32>(RecordGetInput(0)) & InputTypeMask, InputTypeMic);
    ASSERT_TRUE(RecordSetInput(0, InputLevel | 40));
    EXPECT_EQ(backend_.card(number).volumes.value(QStringLiteral("Capture/capture")), 40);
    EXPECT_EQ(static_cast<quint32>(RecordGetInput(0)) & 0xFFFF, 40u);
    ASSERT_TRUE(RecordSetInput(0, InputOff));
    EXPECT_TRUE(static_cast<quint32>(RecordGetInput(0)) & InputOff);
    ASSERT_TRUE(RecordSetInput(0, InputOn));
    EXPECT_FALSE(static_cast<quint32>(RecordGetInput(0)) & InputOff);
}

TEST(RecordingInputs, NoCardHasOneMicrophone) {
    FakeMixerBackend none;
    ScopedMixerBackend scope(none);
    // Without a card the calls still succeed, so recording code finds one input to work with.
    EXPECT_EQ(RecordInputName(0), QStringLiteral("Microphone"));
    EXPECT_EQ(static_cast<quint32>(RecordGetInput(0)) & InputTypeMask, InputTypeMic);
    EXPECT_TRUE(RecordSetInput(0, InputOn | InputLevel | 100));
    EXPECT_EQ(static_cast<quint32>(RecordGetInput(0)) & 0xFFFF, 100u);
}

} // namespace
} // namespace canterel::platform
