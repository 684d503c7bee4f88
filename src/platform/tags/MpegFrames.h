#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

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

// The audio frames of an MPEG file as a decoder would play them.
struct MpegStream {
    MpegFrameHeader first; // header of the first frame
    qint64 firstFrameOffset = 0;
    qint64 frames = 0; // audio frames, an encoder's info frame not counted
    double seconds = 0.0;
    int bitrateKbps = 0; // the frames' bit rate when constant, else the average
};

// Finds the first frame after a leading ID3v2 tag (two frames in a row, or one frame that ends
// the data or meets an ID3v1 tag) and walks the frames until the first that does not belong to
// the stream. The search for the first frame is limited; every read is bounded by the data.
std::optional<MpegStream> ScanMpegStream(QByteArrayView data);

QString MpegVersionText(MpegVersion version);
QString MpegLayerText(int layer);
QString MpegChannelModeText(int channelMode);
QString MpegEmphasisText(int emphasis);

} // namespace canterel::platform::tags
