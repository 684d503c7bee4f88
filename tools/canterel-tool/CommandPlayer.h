#pragma once

namespace canterel::tool {

// The player as a command needs it to open a song without sound: settings that are not written
// back, the language texts, the manual output device. At the end of the scope the song is
// closed, every window unloaded and the device closed.
class SilentPlayer {
public:
    SilentPlayer();
    ~SilentPlayer();
    SilentPlayer(const SilentPlayer&) = delete;
    SilentPlayer& operator=(const SilentPlayer&) = delete;
};

} // namespace canterel::tool
