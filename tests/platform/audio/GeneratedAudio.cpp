/*
 * Builds the whole sound in memory from a callback, then writes it through libsndfile in one call.
 */
#include "GeneratedAudio.h"

#include <QFile>
#include <sndfile.h>
#include <vector>

namespace canterel::test {

bool WriteFloatWav(const QString& path, int rate, int channels, int frames,
                   const std::function<float(int frame, int channel)>& sample) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    // Interleaved: frame 2, channel 1 of a stereo file lands at index 5; size_t keeps the product
    // out of int.
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] = sample(i, c);
    }
    // Counts frames, not samples; a short write returns false after the file is closed.
    const bool written = sf_writef_float(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

bool WriteRampWav(const QString& path, int rate, int channels, int frames) {
    // Every channel gets the same value: frame 524288 holds 0.5.
    return WriteFloatWav(path, rate, channels, frames,
                         [](int frame, int) { return static_cast<float>(frame) / RampScale; });
}

} // namespace canterel::test
