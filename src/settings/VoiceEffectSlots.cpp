#include "settings/VoiceEffectSlots.h"

#include "settings/ThemeClass.h"

#include <QStringList>

namespace canterel {

std::array<VoiceEffectSlot, 4> VoiceEffectSlots;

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
