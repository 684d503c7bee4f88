#pragma once

namespace canterel {

// Whether the karaoke window exists (asking does not create it).
bool KaraokeWindowLoaded();

// Tells the karaoke window of new lyrics: refits its font when the setting asks for it, then
// makes the new lyrics and display settings take effect.
void TellKaraokeWindow();

} // namespace canterel
