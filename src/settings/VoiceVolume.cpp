/*
 * Turns a thumb place into a volume: place 33 gives 58 / 61, so 95.
 */
#include "settings/VoiceVolume.h"

#include <algorithm>
#include <cmath>

namespace canterel {

qint16 VoiceVolumeAt(int place) {
    const int top = std::clamp(place, VoiceVolumeTop, VoiceVolumeBottom);
    return static_cast<qint16>(std::floor((VoiceVolumeBottom - top) / 61.0 * 100));
}

} // namespace canterel
