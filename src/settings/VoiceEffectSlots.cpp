/*
 * Keeps the state of the four voice effects, derives an effect's parameter from its level and
 * writes the slots into the settings as text.
 */
#include "settings/VoiceEffectSlots.h"

#include "settings/ThemeClass.h"

#include <QStringList>
#include <cmath>

namespace canterel {

std::array<VoiceEffectSlot, 4> VoiceEffectSlots;

int VoiceEffectValue(int slot, int level) {
    // Rounded down, also for a negative level read from the settings.
    const auto share = [level](int divisor) {
        // Integer division would round towards zero: level -3 over 5 gives -1 here, so reverb
        // becomes 21.
        return static_cast<int>(std::floor(level / static_cast<double>(divisor)));
    };
    // Slots count from 1 here, but VoiceEffectSlots is indexed from 0.
    switch (slot) {
    case 1:
        return 20 - share(5);
    case 2:
        return share(2);
    case 3:
        return level;
    case 4:
        return share(10);
    default:
        return 0;
    }
}

void ResetEffectSlots() {
    VoiceEffectSlots = {};
}

QString EffectSlotsText() {
    QStringList numbers;
    for (const VoiceEffectSlot& slot : VoiceEffectSlots)
        numbers << QString::number(slot.On ? 1 : 0) << QString::number(slot.Level);
    return numbers.join(QLatin1Char(','));
}

void StoreEffectSlots() {
    if (Theme) Theme->SetDspOut(EffectSlotsText());
}

} // namespace canterel
