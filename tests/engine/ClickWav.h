/*
 * Builds a click track in memory, silence with a cosine burst laid over each given time in every
 * channel, and writes it as WAV through libsndfile.
 */
#pragma once

#include <QFile>
#include <QString>
#include <cmath>
#include <numbers>
#include <sndfile.h>
#include <vector>

namespace canterel::test {

inline constexpr double ClickSeconds = 0.04;

// A 16-bit file of 40 ms 1 kHz bursts (starting at their peak) at the given times.
inline bool WriteClicks(const QString& path, int rate, int channels, double seconds,
                        const std::vector<double>& clicks) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<short> data(static_cast<size_t>(frames * channels), 0);
    for (double click : clicks) {
        // A time must not be negative; it is rounded to the nearest frame, so 0.5 s at 44100 Hz
        // starts at frame 22050. A burst that would run past the end is cut there.
        const auto first = static_cast<sf_count_t>(std::llround(click * rate));
        for (sf_count_t i = 0; i < ClickSeconds * rate && first + i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                data[static_cast<size_t>((first + i) * channels + c)] = static_cast<short>(
                    20000 * std::cos(2 * std::numbers::pi * 1000 * double(i) / rate));
    }
    // The result is kept until after sf_close, so a short write closes the file too.
    const bool written = sf_writef_short(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

} // namespace canterel::test
