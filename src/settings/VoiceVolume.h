#pragma once

#include <QtGlobal>

namespace canterel {

// The voice volume is kept as the place of the voice panel's volume thumb: the top of its track
// is the loudest, the bottom silent.
inline constexpr int VoiceVolumeTop = 33;
inline constexpr int VoiceVolumeBottom = 91;

// The voice's volume (0 to 95) at a thumb place, the place kept within the track: its height
// above the bottom over 61, as percent, rounded down.
qint16 VoiceVolumeAt(int place);

} // namespace canterel
