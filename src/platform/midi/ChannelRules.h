#pragma once

#include "platform/midi/MidiMessage.h"

#include <array>
#include <optional>

namespace canterel::platform::midi {

// What the performance does to the song's channel messages before they sound: a transposition
// of each channel for the notes that follow (a note-off is sent at the key its note-on sounded
// at, whatever the transposition is by then), and the program, volume (controller 7) and
// balance (controller 10) a caller fixed for a channel, which replace the song's own for the
// rest of the song.
class ChannelRules {
public:
    enum class Fixed { Program, Volume, Balance };

    void setTransposition(int channel, int semitones);
    int transposition(int channel) const;
    // A value of 128 is kept as 127.
    void fix(int channel, Fixed what, int value);
    void unfixAll();
    std::optional<int> fixed(int channel, Fixed what) const;

    // Rewrites a song message; false when it must not sound (a note moved outside 0 to 127).
    bool apply(MidiMessage& message);
    // Every sounding note was released (all notes off): no note-off is owed any more.
    void forgetNotes();

private:
    static constexpr int NoKey = -1;
    static constexpr int Silent = -2; // the note-on was dropped, so is its note-off

    struct Channel {
        int transposition = 0;
        std::array<std::optional<int>, 3> fixed{};
        std::array<int, 128> soundingKey; // per song key: the key its note-on sounded at
        Channel() { soundingKey.fill(NoKey); }
    };
    std::array<Channel, ChannelCount> channels_;
};

} // namespace canterel::platform::midi
