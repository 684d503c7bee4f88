#pragma once

namespace canterel {

// The player's open dialog: the chosen songs replace the playlist and the first one plays.
void OpenSong();

} // namespace canterel
