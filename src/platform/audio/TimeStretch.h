#pragma once

#include <QtGlobal>
#include <vector>

namespace canterel::platform::audio {

// 16-bit interleaved sound played `factor` times as fast, its pitch kept: a take sung over a
// song at another tempo is brought back to the song's own time. Factor 1 copies.
std::vector<qint16> StretchTime(const std::vector<qint16>& samples, int channels, int rate,
                                double factor);

} // namespace canterel::platform::audio
