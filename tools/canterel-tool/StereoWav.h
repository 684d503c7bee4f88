#pragma once

#include "platform/audio/AudioEngine.h"

#include <QString>
#include <sndfile.h>

namespace canterel::tool {

// A 16-bit WAV file of the engine's stereo output blocks; samples beyond full scale are clipped.
class StereoWav {
public:
    explicit StereoWav(const QString& path) {
        SF_INFO info{};
        info.samplerate = platform::audio::OutputRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        file_ = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
        if (file_) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    ~StereoWav() {
        if (file_) sf_close(file_);
    }
    StereoWav(const StereoWav&) = delete;
    StereoWav& operator=(const StereoWav&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    void write(const float* stereo, int frames) { sf_writef_float(file_, stereo, frames); }

private:
    SNDFILE* file_ = nullptr;
};

} // namespace canterel::tool
