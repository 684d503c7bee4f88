/*
 * Defines the open song's shared state with its start-up values: nothing open, stopped, full
 * volume.
 */
#include "engine/PlaybackState.h"

namespace canterel {

platform::audio::Handle Stream = 0;
QString CurrentFile;
bool MidiMode = false;
bool CdgMode = false;
bool LyricDisplayOn = false;
double SongLength = 0;
int CurrentIndex = -1;
platform::audio::Handle BassEqFx = 0;
platform::audio::Handle TrebleEqFx = 0;
// A factor: the song's open multiplies it by 100 for the engine.
float SongVolume = 1;
qint16 PlayState = StateStopped;
platform::audio::Handle VoiceStream = 0;
bool VoicePlaying = false;
bool IsRecording = false;
bool MicrophoneOn = false;
bool EditorOpen = false;
QString EditFile;

} // namespace canterel
