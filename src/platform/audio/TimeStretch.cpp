/*
 * Runs a whole take through SoundTouch in memory and gives back a new buffer at the changed speed.
 * Samples go in as floats, at most 4096 frames at a time, and a local drain step empties the
 * stretcher after every block and once more after the final flush.
 */
#include "platform/audio/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <soundtouch/SoundTouch.h>

namespace canterel::platform::audio {

std::vector<qint16> StretchTime(const std::vector<qint16>& samples, int channels, int rate,
                                double factor) {
    if (factor == 1 || channels < 1 || samples.empty()) return samples;
    soundtouch::SoundTouch stretcher;
    stretcher.setChannels(static_cast<uint>(channels));
    stretcher.setSampleRate(static_cast<uint>(rate));
    stretcher.setTempo(factor);
    // Counted in whole frames: 7 samples in stereo make 3 frames, and the odd sample is dropped.
    const auto frames = static_cast<qint64>(samples.size()) / channels;
    // A factor above 1 shortens the take: 48000 frames at 1.5 give 32000, at 0.5 they give 96000.
    const auto wanted = static_cast<size_t>(std::llround(static_cast<double>(frames) / factor));
    std::vector<soundtouch::SAMPLETYPE> block(4096 * static_cast<size_t>(channels));
    std::vector<qint16> result;
    result.reserve(wanted * static_cast<size_t>(channels));
    auto drain = [&] {
        for (;;) {
            const uint got = stretcher.receiveSamples(block.data(), 4096);
            if (got == 0) return;
            // Full scale at 1.0 would round to 32768, one more than 16 bits hold, so it is
            // clamped.
            for (size_t i = 0; i < got * static_cast<size_t>(channels); ++i)
                result.push_back(static_cast<qint16>(
                    std::clamp<long>(std::lround(block[i] * 32768.0f), -32768, 32767)));
        }
    };
    for (qint64 done = 0; done < frames;) {
        const auto n = static_cast<uint>(std::min<qint64>(4096, frames - done));
        for (size_t i = 0; i < n * static_cast<size_t>(channels); ++i)
            block[i] = samples[static_cast<size_t>(done * channels) + i] / 32768.0f;
        stretcher.putSamples(block.data(), n);
        done += n;
        drain();
    }
    stretcher.flush();
    drain();
    // The stretcher's own delay is taken off its output by SoundTouch; what flush adds past the
    // end is silence padding.
    result.resize(wanted * static_cast<size_t>(channels), 0);
    return result;
}

} // namespace canterel::platform::audio
