#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/registry/RegistryStore.h"

namespace canterel::tool {

// The program as a command needs it to open songs: settings that are not written back, the
// language texts, an audio output, and the windows' side of playback in place as in the program
// (the player window, never shown, through which the playback core tells the karaoke, CD+G and
// other windows). What the windows store on their way (places, sizes) stays out of the user's
// settings. At the end of the scope the song is closed, every window unloaded and the device
// closed.
class CommandPlayer {
public:
    explicit CommandPlayer(platform::audio::OutputChoice output = platform::audio::OutputChoice::Manual,
                           double outputLatency = 0);
    ~CommandPlayer();
    CommandPlayer(const CommandPlayer&) = delete;
    CommandPlayer& operator=(const CommandPlayer&) = delete;

    bool outputOpen() const { return outputOpen_; }
    // What the player's line tells the host now (a file of the song passed over, and why); ""
    // when it tells nothing. A command has no such line: it prints this.
    QString notice() const;

private:
    platform::RegistryScratch lookOnly_; // outlives the windows, whose unloads store places
    bool outputOpen_ = false;
};

} // namespace canterel::tool
