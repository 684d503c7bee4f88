/*
 * Decodes through libsndfile's function table: open() checks the header before handing out a
 * decoder, and seek() and read() then count in frames, not single samples.
 */
#include "platform/audio/SndfileDecoder.h"

#include <QFile>

namespace canterel::platform::audio {

std::unique_ptr<Decoder> SndfileDecoder::open(const QString& path) {
    const Sndfile* library = OpenSndfile();
    if (!library) return nullptr;
    std::unique_ptr<SndfileDecoder> decoder(new SndfileDecoder(*library));
    decoder->file_ = library->sf_open(QFile::encodeName(path).constData(), SFM_READ, &decoder->info_);
    if (!decoder->file_) return nullptr;
    const SF_INFO& info = decoder->info_;
    // Returning here destroys the decoder, whose destructor closes the file.
    if (info.samplerate <= 0 || info.channels < 1 || info.channels > MaxChannels ||
        info.frames <= 0)
        return nullptr;
    return decoder;
}

SndfileDecoder::~SndfileDecoder() {
    if (file_) library_.sf_close(file_);
}

bool SndfileDecoder::seek(qint64 frame) {
    // The length itself is a valid target: it stands just past the last frame.
    if (frame < 0 || frame > info_.frames) return false;
    return library_.sf_seek(file_, frame, SEEK_SET) == frame;
}

int SndfileDecoder::read(float* interleaved, int frames) {
    return static_cast<int>(library_.sf_readf_float(file_, interleaved, frames));
}

} // namespace canterel::platform::audio
