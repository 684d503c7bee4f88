/*
 * Writes zero samples through libsndfile, giving tests a song of known length without a stored
 * audio file.
 */
#pragma once

#include <QFile>
#include <QString>
#include <sndfile.h>
#include <vector>

namespace canterel::test {

// A silent 16-bit 44.1 kHz WAV song.
inline bool WriteSilentWav(const QString& path, double seconds, int channels = 2) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    const auto frames = static_cast<sf_count_t>(seconds * 44100);
    // A frame holds one sample per channel, so 3 s in stereo is 132300 frames but 264600 shorts.
    const std::vector<short> data(static_cast<size_t>(frames * channels), 0);
    const bool written = sf_writef_short(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

} // namespace canterel::test
