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
    // Read from any thread. A length first estimated (a long song measured while it plays)
    // changes once, to the measured one.
    virtual qint64 lengthFrames() const = 0;
    // Whether lengthFrames() is measured, not an estimate; any thread.
    virtual bool lengthMeasured() const { return true; }
    // Moves to `frame` exactly; false when the position cannot be reached. A seek may be taken
    // now and carried out at the next read (see ready()).
    virtual bool seek(qint64 frame) = 0;
    // Whether read() returns without waiting: false while a seek waits for something the decoder
    // is still finding out (where a long song's frames lie), so that a mix can wait for it
    // without its reader being held.
    virtual bool ready() const { return true; }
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
