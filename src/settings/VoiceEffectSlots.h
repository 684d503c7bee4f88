#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace canterel {

// One of the voice's four effects, as the controls window shows it and the engine applies it.
struct VoiceEffectSlot {
    bool On = false;
    qint16 Level = 0; // 0 to 100, as the effect panel shows it
    qint32 Value = 0; // the effect parameter derived from Level
};

// The effect parameter `Value` a slot (1 reverb, 2 echo, 3 chorus, 4 flanger) derives from the
// singer's `Level` (0..100): reverb 20 - Level / 5, echo Level / 2, chorus Level, flanger
// Level / 10, each rounded down.
int VoiceEffectValue(int slot, int level);

// Index 0 reverb, 1 echo, 2 chorus, 3 flanger.
extern std::array<VoiceEffectSlot, 4> VoiceEffectSlots;

// Every slot off at level 0, as before the settings load.
void ResetEffectSlots();

// The slots as "dsp out" keeps them: for each slot in order its on flag (1 or 0) and its level,
// eight decimal numbers joined by ",".
QString EffectSlotsText();
// Writes EffectSlotsText() into the settings (nothing while there are none).
void StoreEffectSlots();
// The slots a "dsp out" text holds, its numbers read as the settings load reads them; nothing
// when the text is of another form.
std::optional<std::array<VoiceEffectSlot, 4>> EffectSlotsFromText(const QString& text);

} // namespace canterel
