#include "platform/audio/SndfileDecoder.h"

#include <QFile>

namespace canterel::platform::audio {

std::unique_ptr<Decoder> SndfileDecoder::open(const QString& path) {
    std::unique_ptr<SndfileDecoder> decoder(new SndfileDecoder);
    decoder->file_ = sf_open(QFile::encodeName(path).constData(), SFM_READ, &decoder->info_);
    if (!decoder->file_) return nullptr;
    const SF_INFO& info = decoder->info_;
    if (info.samplerate <= 0 || info.channels < 1 || info.channels > MaxChannels ||
        info.frames <= 0)
        return nullptr;
    return decoder;
}

SndfileDecoder::~SndfileDecoder() {
    if (file_) sf_close(file_);
}

bool SndfileDecoder::seek(qint64 frame) {
    if (frame < 0 || frame > info_.frames) return false;
    return sf_seek(file_, frame, SEEK_SET) == frame;
}

int SndfileDecoder::read(float* interleaved, int frames) {
    return static_cast<int>(sf_readf_float(file_, interleaved, frames));
}

} // namespace canterel::platform::audio
