#include "engine/AudioStartup.h"

#include "core/ErrorReport.h"
#include "core/Dialogs.h"
#include "core/LanguageTexts.h"
#include "engine/clsVolume.h"
#include "settings/ThemeClass.h"
#include "platform/audio/AudioEngine.h"

namespace canterel {

namespace audio = platform::audio;

quint32 TempoFlags = 0;

namespace {
// The card the user was last told cannot be opened: asking for it again tells nothing more.
constexpr int NoCard = -1;
int RefusedCardTold = NoCard;

void TellCardRefused(int card) {
    const bool named = card >= 0 && card < static_cast<int>(AudioDeviceNames.size()) &&
                       !AudioDeviceNames[static_cast<std::size_t>(card)].isEmpty();
    const QString name = named ? AudioDeviceNames[static_cast<std::size_t>(card)]
                               : QString::number(card);
    CurrentDialogs().messageBox(nullptr, AppName, GetText(QStringLiteral("ErrorOutputCard")).arg(name),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}
} // namespace

void ResetTempoFlags() {
    TempoFlags = 0;
}

void ProbeFloatSamples() {
    TempoFlags = audio::FloatSamplesAvailable() ? audio::SampleFloat : 0;
}

// Without any sound card the program already says it plays silently; a card that does not
// open is told where the sound has a card to go on playing on.
void SelectAudioDevice() {
    if (!Theme) return;
    const int card = Theme->AudioDevice();
    const audio::CardChoice choice = audio::SelectOutputCard(card);
    if (choice == audio::CardChoice::Taken) RefusedCardTold = NoCard;
    if (choice != audio::CardChoice::Refused || card == RefusedCardTold ||
        !audio::GetOutputReport().soundCard)
        return;
    RefusedCardTold = card;
    TellCardRefused(card);
}

void ResetAudioDeviceChoice() {
    RefusedCardTold = NoCard;
}

} // namespace canterel
