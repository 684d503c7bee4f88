#pragma once

#include <variant>

namespace canterel::platform::audio {

// Parameter records of the channel effects, field for field in the order callers fill them.
struct ParamEqParameters {
    float center = 8000;  // Hz
    float bandwidth = 12; // semitones
    float gain = 0;       // dB, -15..15

    bool operator==(const ParamEqParameters&) const = default;
};

struct ReverbParameters {
    float inGain = 0;               // dB, -96..0
    float reverbMix = 0;            // dB, -96..0; -96 silences the tail
    float reverbTime = 1000;        // ms, 0.001..3000
    float highFreqRtRatio = 0.001f; // 0.001..0.999

    bool operator==(const ReverbParameters&) const = default;
};

struct EchoParameters {
    float wetDryMix = 50;  // percent wet
    float feedback = 50;   // percent; the loop gain stays just below 1 at 100
    float leftDelay = 500; // ms, 1..2000
    float rightDelay = 500;
    int panDelay = 0; // 1 swaps the delays between the channels on every repeat

    bool operator==(const EchoParameters&) const = default;
};

// Chorus and flanger share one record.
struct ModulationParameters {
    float wetDryMix = 50;   // percent wet
    float depth = 10;       // percent of the delay swept
    float feedback = 25;    // percent, -99..99
    float frequency = 1.1f; // Hz of the sweep, 0..10
    int waveform = 1;       // 0 triangle, 1 sine
    float delay = 16;       // ms before the swept copy (chorus 0..20, flanger 0..4)
    int phase = 3; // 0 -180°, 1 -90°, 2 0°, 3 90°, 4 180° between left and right sweep

    bool operator==(const ModulationParameters&) const = default;
};

using EffectParameters =
    std::variant<ParamEqParameters, ReverbParameters, EchoParameters, ModulationParameters>;

} // namespace canterel::platform::audio
