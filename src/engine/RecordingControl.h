#pragma once

// Arming and ending a voice recording from the record button, keys and menus: the checks that
// come first, the record lamp and button, and the blinking record indicator. The capture and
// the take are the recorder's (VoiceRecorder.h); the transport starts an armed recording when
// the song plays and ends it when the song stops or closes.
namespace canterel {

// Arms a recording for the open song (refused with the editor loaded or no song; a message when
// the microphone is off); capturing starts when the song plays.
void StartRecord();
// Ends the recording and keeps the take.
void StopRecord();
// The record switch of the button, the R keys and the menus: stops a running recording, or
// arms one.
void ToggleRecord();
// Ends a recording left armed with no song open (a close after which no song played): a
// recording is armed for a song, and the record lamp and button must not say otherwise.
void EndRecordingWithoutSong();
// Ends a recording whose take is thrown away (the recorder could not start).
void HideRecordPanel();
// Starts or stops the blinking record indicator of the window that shows the song.
void SetRecordIndicator(bool show);

} // namespace canterel
