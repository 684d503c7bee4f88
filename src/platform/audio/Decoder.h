#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

namespace canterel::platform::audio {

// A source of interleaved 32-bit float frames read from a file. Positions are in frames from
// the first real sample (encoder and decoder delays are not part of the stream).
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual qint64 lengthFrames() const = 0;
    // Moves to `frame` exactly; false when the position cannot be reached.
    virtual bool seek(qint64 frame) = 0;
    // Reads up to `frames` frames; fewer only at the end of the stream (or when the rest of the
    // file cannot be decoded).
    virtual int read(float* interleaved, int frames) = 0;
};

// The decoder for the file's format (Ogg Vorbis, WAV and the other containers of libsndfile,
// otherwise MPEG audio); nullptr when the file cannot be decoded.
std::unique_ptr<Decoder> OpenDecoder(const QString& path);

// The largest channel count a decoder hands out; files with more are refused.
inline constexpr int MaxChannels = 8;

} // namespace canterel::platform::audio
