#pragma once

#include "CommandPlayer.h"

#include <QString>

namespace canterel::tool {

// A MIDI song opened as the player opens it, on the manual audio device with the program's
// settings left as they are; everything is closed and unloaded again at the end of the scope.
class MidiSession {
public:
    explicit MidiSession(const QString& file);

    // Whether the file opened as a MIDI song.
    bool opened() const { return opened_; }

private:
    CommandPlayer player_;
    bool opened_ = false;
};

} // namespace canterel::tool
