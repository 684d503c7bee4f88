#pragma once

namespace canterel {

// Whether the karaoke window exists (asking does not create it).
bool KaraokeWindowLoaded();

// Tells the karaoke window of new lyrics: refits its font when the setting asks for it, then
// makes the new lyrics and display settings take effect.
void TellKaraokeWindow();

// The end of every reader's load but the lyrics block's: the song's title line and the widest
// line are found afresh, and the karaoke window is told when it is shown.
void FinishLyricsLoad();

} // namespace canterel
