#pragma once

#include "platform/registry/RegistryStore.h"

#include <QString>

namespace canterel::tool {

// A MIDI song opened as the player opens it, on the manual audio device with the program's
// settings left as they are (what the windows store on their way is dropped); everything is
// closed and unloaded again at the end of the scope.
class MidiSession {
public:
    explicit MidiSession(const QString& file);
    ~MidiSession();
    MidiSession(const MidiSession&) = delete;
    MidiSession& operator=(const MidiSession&) = delete;

    // Whether the file opened as a MIDI song.
    bool opened() const { return opened_; }

private:
    platform::RegistryScratch lookOnly_; // outlives the windows, whose unloads store places
    bool opened_ = false;
};

} // namespace canterel::tool
