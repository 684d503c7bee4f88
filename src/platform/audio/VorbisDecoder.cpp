/*
 * Decodes Ogg Vorbis into interleaved floats. A decoder leaves open() only once the first link's
 * rate, channels and total length are known to be usable, and read() then fits whatever the stream
 * holds to that channel count.
 */
#include "platform/audio/VorbisDecoder.h"

#include <QFile>
#include <algorithm>

namespace canterel::platform::audio {

std::unique_ptr<Decoder> VorbisDecoder::open(const QString& path) {
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder);
    if (ov_fopen(QFile::encodeName(path).constData(), &decoder->file_) != 0) return nullptr;
    // Set only after a successful open, so the destructor clears the file on the early return
    // below but not when opening failed.
    decoder->opened_ = true;
    const vorbis_info* info = ov_info(&decoder->file_, -1);
    const ogg_int64_t length = ov_pcm_total(&decoder->file_, -1);
    if (!info || info->rate <= 0 || info->channels < 1 || info->channels > MaxChannels ||
        length <= 0)
        return nullptr;
    decoder->rate_ = static_cast<int>(info->rate);
    decoder->channels_ = info->channels;
    decoder->length_ = length;
    return decoder;
}

VorbisDecoder::~VorbisDecoder() {
    if (opened_) ov_clear(&file_);
}

bool VorbisDecoder::seek(qint64 frame) {
    return frame >= 0 && frame <= length_ && ov_pcm_seek(&file_, frame) == 0;
}

int VorbisDecoder::read(float* interleaved, int frames) {
    int got = 0;
    while (got < frames) {
        float** planes = nullptr;
        int link = 0;
        const long n = ov_read_float(&file_, &planes, frames - got, &link);
        // A hole is a gap in the data that decoding gets past; other errors and the end stop the
        // loop, and the frames gathered so far are returned.
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        const vorbis_info* info = ov_info(&file_, link);
        const int present = info ? std::min(info->channels, channels_) : 0;
        float* out = interleaved + static_cast<qint64>(got) * channels_;
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < channels_; ++c)
                out[i * channels_ + c] = c < present ? planes[c][i] : 0.0f;
        }
        got += static_cast<int>(n);
    }
    return got;
}

} // namespace canterel::platform::audio
