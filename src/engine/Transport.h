#pragma once

#include <QString>

// Play, pause, stop and close of the open song, for audio, MIDI and CD+G songs alike. A song is
// open while `Stream` is not 0 or `MidiMode` is set (a CD+G song has its stream).
namespace canterel {

// The song that was open when a song was last stopped or closed.
extern QString LastSongFile;

// The open song's number, new with every song that closes: what the host began in one song (a
// seek) is known for it once another song is open. Never 0.
quint64 SongSerial();

// Plays or resumes the open song; with none open, opens and plays the playlist's selected
// entry. `flag` goes to the MIDI player's start.
void PlaySong(bool flag = false);
// Pauses the open song; refused while a voice recording is armed or running (CD+G songs pause).
void PauseSong();
// Stops and closes the song; with the lyrics editor loaded it only rewinds and stops.
void StopSong();
// Stops and releases the song before another one is opened.
void CloseSong();
// The song closed and the playback globals as at start: no recording, no last, unplayable or
// position of a song, the song's volume full, the voice without offset, the microphone, the
// CD+G and lyrics modes and the vocal cut off, and no MIDI player (the next use makes a new
// one). The windows stay (UnloadAllForms takes them).
void ResetPlayback();

// A CD+G song's streams, the player timer and the clock start: the replay's start.
void StartStreams();
// StartStreams, then the CD+G replay.
void StartStreamsCdg();
// Plays the song just opened however it plays: opening a CD+G song never starts its replay, and
// a song opened without automatic play is started here. A song already playing goes on.
void StartOpenedSong();
// Play begins, however the song started (a MIDI song starts as it opens): an armed recording
// starts its take now, and not again while the song already plays.
void EnterPlaying();
// Pauses a CD+G song: streams stopped, replay held.
void StopStreams();
// Stops and frees the song stream; Stream becomes 0.
void FreeMainStream();

// The three transport lamps of the player in their call order.
void LightPlaying();
void LightPaused();
void LightStopped();

} // namespace canterel
