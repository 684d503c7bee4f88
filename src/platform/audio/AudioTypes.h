#pragma once

#include <QtGlobal>

namespace canterel::platform::audio {

// Handles of streams, effects and DSP callbacks; 0 means none or failure.
using Handle = quint32;

// Stream-creation flags, with the values callers store and pass around.
inline constexpr quint32 StreamDecode = 0x200000; // decoded on demand, never played itself
inline constexpr quint32 SampleFloat = 0x100;     // 32-bit float samples
inline constexpr quint32 SampleLoop = 4;          // plays on from the start at the end
inline constexpr quint32 TempoFreeSource = 0x10000; // a tempo stream frees its source with it

// Effect types as callers pass them when they add an effect to a channel.
enum class EffectType : int { Chorus = 0, Echo = 3, Flanger = 4, ParamEq = 7, Reverb = 8 };

// A processing callback: gets every block of interleaved 32-bit floats of a channel before it
// is played and may rewrite it in place. Called on the device thread.
using DspCallback = void (*)(Handle dsp, Handle channel, void* buffer, quint32 lengthBytes,
                             void* user);

} // namespace canterel::platform::audio
