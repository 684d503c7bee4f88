#pragma once

#include <QString>
#include <optional>

// The recording inputs of the sound card the program records from, numbered from 0: the card's
// simple-mixer elements that capture, but for its master "Capture" element, which is never
// switched off (every input would fall silent with it). A card without such elements, or no
// card at all, has one input, "Microphone", whose level is the master capture level where there
// is one, and whose switch lives here.
namespace canterel::platform {

// The settings word of an input: its type in the top byte, InputOff when it is switched off,
// its level 0 to 100 in the low word.
inline constexpr quint32 InputTypeMask = 0xFF000000;
inline constexpr quint32 InputOff = 0x10000;
inline constexpr quint32 InputOn = 0x20000;
inline constexpr quint32 InputLevel = 0x40000; // with the level in the low word, for a set
enum InputType : quint32 {
    InputTypeUndefined = 0,
    InputTypeDigital = 0x01000000,
    InputTypeLine = 0x02000000,
    InputTypeMic = 0x03000000,
    InputTypeSynth = 0x04000000,
    InputTypeCd = 0x05000000,
    InputTypePhone = 0x06000000,
    InputTypeSpeaker = 0x07000000,
    InputTypeWave = 0x08000000,
    InputTypeAux = 0x09000000,
    InputTypeAnalog = 0x0A000000,
};

// The card whose inputs are meant (mixer device number, from 0).
void SetRecordCard(int card);
int RecordCard();

// The name of input `input`; nothing past the last one.
std::optional<QString> RecordInputName(int input);
// The settings word of input `input`; -1 when there is no such input.
qint32 RecordGetInput(int input);
// Applies InputOff, InputOn and InputLevel (the low word, 0 to 100) to input `input`; false when
// there is no such input.
bool RecordSetInput(int input, quint32 setting);

} // namespace canterel::platform
