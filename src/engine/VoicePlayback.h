#pragma once

#include "platform/audio/AudioTypes.h"

#include <QString>
#include <array>

// The recorded voice played with the song: the song's voice file opened as a second stream,
// placed at the song's time plus the singer's offset, played through its four effects at its
// own volume. While it plays the microphone's monitor line is muted and the voice indicator
// shows. GUI thread only.
namespace canterel {

// LoadAudio has begun to load a voice stream; cleared by FreeVoiceStream.
extern bool VoiceLoaded;
// Seconds the recorded voice plays ahead of the song (behind when negative): 0 at start-up, kept
// from song to song (not stored); the voice panel's sync thumb shows it and changes it.
extern float VoiceOffset;
// The effects on VoiceStream: 0 reverb, 1 echo, 2 chorus, 3 flanger.
extern std::array<platform::audio::Handle, 4> VoiceFxHandles;

// Switches voice playback on for the open song (refused while recording).
void StartVoice();
// Switches it off.
void StopVoice();
// The voice command of the windows' buttons, keys and menus: off when on, else on.
void ToggleVoice();
// Opens `file` as the voice stream, in song time, with its effects and volume, and plays it.
void LoadAudio(const QString& file);
// Sets all four slots from VoiceEffectSlots.
void ApplyEffects();
// One slot (1 to 4) to its switched-on or neutral parameters; other numbers do nothing.
void SetEffects(int slot);
void RemRffect(int slot);
// The voice's volume, 0 to 100; its frequency and pan stay.
void SetVoiceVolume(qint32 volume);
// Stops and frees the voice stream.
void FreeVoiceStream();
// Shows or hides the voice picture of the window that shows the song.
void SetVoiceIndicator(bool show);

// Puts the playing voice at the song's time plus VoiceOffset, counted at the same frame of the
// mix as the song (after a seek or an offset change).
void AlignVoice();

// The voice file of the open song: the voice folder's, else the one beside the song (never the
// song itself); empty when there is none.
QString FindVoiceFile();

} // namespace canterel
