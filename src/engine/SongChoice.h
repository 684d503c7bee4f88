#pragma once

namespace canterel {

// The player's open dialog: the chosen songs (lyrics and CD+G files stand for their songs)
// replace the playlist, and the first one plays as soon as it is in.
void OpenSong();

} // namespace canterel
