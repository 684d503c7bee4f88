#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace canterel::platform::tags {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

// The facts of one MPEG audio frame header.
struct MpegFrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3;
    bool crcProtected = false;
    int bitrateKbps = 0;
    int sampleRate = 0;
    bool padding = false;
    int channelMode = 0; // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    bool copyright = false;
    bool original = false;
    int emphasis = 0; // 0 none, 1 50/15 ms, 3 CCITT J.17

    int frameBytes() const;
    int samplesPerFrame() const;
    int channels() const { return channelMode == 3 ? 1 : 2; }
    // Same stream: version, layer and sample rate agree.
    bool sameStream(const MpegFrameHeader& other) const;
};

// Decodes the four header bytes at the start of `bytes`; nullopt for anything that is not a
// usable frame header (no sync, reserved values, free-format bit rate).
std::optional<MpegFrameHeader> ParseMpegFrameHeader(QByteArrayView bytes);

// The bytes an MPEG frame walk reads: those of a file, through a window (MpegFileBytes), or
// bytes in memory.
class MpegBytes {
public:
    virtual ~MpegBytes() = default;
    virtual qint64 size() const = 0;
    // Up to `length` bytes from `offset` (fewer at the end; none when they cannot be read).
    // `length` is at most MpegBytesWindow.
    virtual QByteArrayView at(qint64 offset, qint64 length) = 0;
};

// The longest run of bytes a walk asks for at once; a file is read a window of this size at a
// time (a window under the allocator's threshold for a mapping of its own comes from memory the
// process already touched, where a fresh megabyte costs hundreds of page faults at every open).
inline constexpr qint64 MpegBytesWindow = 64 * 1024;

// Up to `length` bytes from `offset`, however many windows they take (fewer at the end, or where
// they cannot be read).
QByteArray CopyBytes(MpegBytes& bytes, qint64 offset, qint64 length);

class MpegMemoryBytes final : public MpegBytes {
public:
    explicit MpegMemoryBytes(QByteArrayView data) : data_(data) {}
    qint64 size() const override { return data_.size(); }
    QByteArrayView at(qint64 offset, qint64 length) override;

private:
    QByteArrayView data_;
};

// The audio frames of an MPEG file as a decoder would play them.
struct MpegStream {
    MpegFrameHeader first; // header of the first frame
    qint64 firstFrameOffset = 0;
    qint64 frames = 0; // audio frames, an encoder's info frame not counted
    double seconds = 0.0;
    int bitrateKbps = 0; // the frames' bit rate when constant, else the average
    // The frames were counted to the stream's end, or given by an encoder's header the file
    // agrees with; otherwise `frames` is estimated from the frames walked.
    bool exact = true;
    bool fromHeader = false; // the frames are those of the encoder's header
    // Where every `indexStep`-th audio frame begins (0, step, 2 step, ...), when asked for.
    std::vector<qint64> frameOffsets;
};

// How much of the frames is walked. Whole: every one. Quick: every one of a stream of a few
// megabytes; a longer one takes its frame count from the encoder's header (Xing, Info or VBRI)
// when the file agrees with it, or has it estimated from a walk of its first megabytes and of
// its last ones.
enum class MpegWalk { Whole, Quick };

// Finds the first frame after a leading ID3v2 tag (two frames in a row, or one frame that ends
// the data or meets an ID3v1 tag) and walks the frames until the first that does not belong to
// the stream. The search for the first frame is limited; every read is bounded by the data.
// With `indexStep` above 0 the offsets of every step-th audio frame are kept (a whole walk).
std::optional<MpegStream> ScanMpegStream(MpegBytes& bytes, MpegWalk walk = MpegWalk::Whole,
                                         int indexStep = 0);
std::optional<MpegStream> ScanMpegStream(QByteArrayView data);

QString MpegVersionText(MpegVersion version);
QString MpegLayerText(int layer);
QString MpegChannelModeText(int channelMode);
QString MpegEmphasisText(int emphasis);

} // namespace canterel::platform::tags
