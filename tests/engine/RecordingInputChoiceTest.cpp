/*
 * Runs ChooseRecordingInput() against a fake sound card and checks which input it stores and which
 * capture switches stay on. The card is built and its backend put in place before Theme and
 * VolumeMixer are created, and both globals are released while that backend still stands.
 */
#include "settings/ThemeClass.h"
#include "engine/RecordingInputChoice.h"
#include "engine/clsVolume.h"
#include "platform/mixer/FakeMixer.h"

#include <gtest/gtest.h>

namespace canterel::test {
namespace {

// Builds a mixer element with volume and switch for both capture and playback, so name and
// position are all that tell the inputs apart.
platform::SimpleElement capture(const char* name) {
    platform::SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.captureVolume = e.captureSwitch = e.playbackVolume = e.playbackSwitch = true;
    e.captureMax = e.playbackMax = 31;
    return e;
}

// The first microphone is chosen when none is; it alone stays on; the mixer's current line is
// bound to it. A chosen input is kept.
TEST(RecordingInputChoice, TheFirstMicrophoneUnlessOneIsChosen) {
    // A setting of -1 means no input is chosen. The inputs count from 0 in card order, so "Mic" at
    // 1 wins over "Front Mic" at 2, while a stored 2 is kept.
    const struct {
        qint32 setting, chosen;
    } cases[] = {{-1, 1}, {2, 2}};
    for (const auto& c : cases) {
        platform::FakeMixerBackend backend;
        const int card =
            backend.addCard(QStringLiteral("Card"), {capture("Line"), capture("Mic"), capture("Front Mic")});
        platform::ScopedMixerBackend scope(backend);
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
        VolumeMixer = std::make_unique<clsVolume>();
        Theme->SetRecordDevice(c.setting);
        ChooseRecordingInput();
        EXPECT_EQ(Theme->RecordDevice(), c.chosen);
        const char* names[] = {"Line", "Mic", "Front Mic"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(backend.card(card).switches.value(QString::fromLatin1(names[i]) + "/capture"),
                      i == c.chosen)
                << names[i];
        EXPECT_NE(VolumeMixer->slot(clsVolume::CurrentVolume).id, 0u);
        // Both globals outlive the loop pass but the backend does not, so they are released here,
        // before it goes out of scope.
        VolumeMixer.reset();
        Theme.reset();
    }
}

// Without a microphone and with no input chosen, no input is switched off.
TEST(RecordingInputChoice, NoChoiceLeavesTheInputsAsTheyAre) {
    platform::FakeMixerBackend backend;
    const int card = backend.addCard(QStringLiteral("Card"), {capture("Line"), capture("Aux")});
    platform::ScopedMixerBackend scope(backend);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
    VolumeMixer = std::make_unique<clsVolume>();
    ChooseRecordingInput();
    // The setting stays at -1 instead of falling back to the first input.
    EXPECT_EQ(Theme->RecordDevice(), -1);
    EXPECT_TRUE(backend.card(card).switches.value(QStringLiteral("Line/capture")));
    EXPECT_TRUE(backend.card(card).switches.value(QStringLiteral("Aux/capture")));
    VolumeMixer.reset();
    Theme.reset();
}

} // namespace
} // namespace canterel::test
