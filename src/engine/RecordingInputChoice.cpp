#include "engine/RecordingInputChoice.h"

#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "platform/mixer/RecordingInputs.h"

namespace canterel {

namespace mixer = platform;

void ChooseRecordingInput() {
    if (!Theme) return;
    mixer::SetRecordCard(Theme->AudioDevice());
    for (int i = 0; mixer::RecordInputName(i) && Theme->RecordDevice() == -1; ++i) {
        if ((static_cast<quint32>(mixer::RecordGetInput(i)) & mixer::InputTypeMask) ==
            mixer::InputTypeMic)
            Theme->SetRecordDevice(i);
    }
    SwitchToRecordingInput();
}

void SwitchToRecordingInput() {
    // A choice that names no input of the card (none made yet, or another card's) would leave
    // every input off: the inputs stay as they are.
    if (!Theme || !mixer::RecordInputName(Theme->RecordDevice())) return;
    for (int i = 0; mixer::RecordInputName(i); ++i)
        mixer::RecordSetInput(i, mixer::InputOff);
    mixer::RecordSetInput(Theme->RecordDevice(), mixer::InputOn);
    UseVolumeMixer().ChangeCurrentDevice(
        static_cast<quint32>(mixer::RecordGetInput(Theme->RecordDevice())));
}

} // namespace canterel
