#pragma once

namespace canterel::tool {

// The open song's time as the position clock reads it: the MIDI player's for a MIDI song, the
// audio stream's otherwise.
double SongTime();

// The open song plays on the manual device, audio and MIDI songs alike, a position-clock tick
// after every 10 ms of it (the last step only what is left), until its time reaches `seconds` or
// the song ends; a song whose time does not move stops a few seconds of song later, and the
// answer is false.
bool PlaySongTo(double seconds);

} // namespace canterel::tool
