#pragma once

#include <QString>
#include <optional>

namespace canterel::tool {

struct CdgPlayToOptions {
    QString song;                 // the audio file with its .cdg beside it (or the .cdg itself)
    double playTo = 0;            // audio position to stop at, in seconds
    std::optional<double> seekTo; // seek there first
    double tempo = 100;           // percent
    double scale = 1;             // screen pixels per CD+G pixel
    bool realtime = false;        // on the null device in real time, the window's own timer
    QString output;               // PNG
};

// Opens the song as the player does, on an audio device that plays only as fast as this
// drives it (or, with `realtime`, on the null device with the replay on its own timer and
// clock), plays it through the CD+G replay until the audio reaches `playTo`, and writes the
// screen the CD+G window shows. Prints the audio position, the packets applied and the drift.
// A graphics file the open passed over is told (what the player's line says) and fails.
int PlayCdgTo(const CdgPlayToOptions& options);

} // namespace canterel::tool
