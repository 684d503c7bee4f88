#pragma once

#include "platform/audio/AudioTypes.h"

#include <QString>
#include <QtGlobal>

// The shared state of the open song, written by the song's open and the transport and read by
// the windows. `VocalCut` and `VocalCutAvailable` live with the centre cancel, `CurrentTag` with
// the media information.
namespace canterel {

// The song's playable tempo stream; 0 when no audio song is open.
extern platform::audio::Handle Stream;

extern QString CurrentFile; // path of the open song, "" for none
extern bool MidiMode;       // the song plays through the MIDI player
extern bool CdgMode;        // the song shows CD+G graphics
extern bool LyricDisplayOn; // the song shows its lyrics in the karaoke window
extern double SongLength;   // seconds; set for MIDI songs, 0 for audio songs and after stop
extern int CurrentIndex;    // playlist row of the open song, -1 for none

// The song stream's 125 Hz and 10 kHz equaliser bands; the tone panel changes their gain.
extern platform::audio::Handle BassEqFx;
extern platform::audio::Handle TrebleEqFx;

// The song's volume, 0 to 1: full at start-up, kept from song to song (not stored); the player's
// volume slider shows it and changes it.
extern float SongVolume;

// 0 stopped, 1 playing, 2 paused.
inline constexpr qint16 StateStopped = 0;
inline constexpr qint16 StatePlaying = 1;
inline constexpr qint16 StatePaused = 2;
extern qint16 PlayState;

// The recorded voice: its stream (0 for none), whether the singer switched it on, and whether a
// voice recording is armed or running (pause and voice playback are refused meanwhile).
extern platform::audio::Handle VoiceStream;
extern bool VoicePlaying;
extern bool IsRecording;
// The voice panel's microphone switch is on; recording is refused while it is off.
extern bool MicrophoneOn;

// True while the lyrics editor window is loaded: playback leaves its song to it.
extern bool EditorOpen;
// The media file the lyrics editor saves into.
extern QString EditFile;

} // namespace canterel
