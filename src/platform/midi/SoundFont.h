#pragma once

#include <QString>

namespace canterel::platform::midi {

// The General MIDI SoundFont the synthesizer plays: the file named by CANTEREL_SOUNDFONT when
// that is set (a missing file then means none), otherwise the first of the system's GM
// SoundFonts that exists (timgm6mb-soundfont's first). "" when there is none.
QString FindSoundFont();

// The size in bytes of the SoundFont file's instrument list (its "pdta" list), 0 when the file
// is not a readable SoundFont.
quint64 SoundFontListBytes(const QString& path);

} // namespace canterel::platform::midi
