#pragma once

#include <QString>
#include <functional>

namespace canterel::test {

// Writes a float WAV whose sample of channel c at frame i is sample(i, c).
bool WriteFloatWav(const QString& path, int rate, int channels, int frames,
                   const std::function<float(int frame, int channel)>& sample);

// A ramp that names its frame: frame i holds i / RampScale (exact in float up to 2^24).
inline constexpr float RampScale = 1 << 20;
bool WriteRampWav(const QString& path, int rate, int channels, int frames);

} // namespace canterel::test
