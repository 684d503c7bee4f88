#include "platform/tags/MpegFrames.h"

#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"

#include <array>
#include <cmath>

namespace canterel::platform::tags {
namespace {

// How far past a leading tag the first frame is looked for; junk before the audio is rare and
// short, and a file that is not MPEG should not be searched to its end.
constexpr qint64 MaxSyncSearch = 256 * 1024;
// A decoder skips damaged bytes between frames; so does the walk, over gaps up to this size.
constexpr qint64 MaxResyncGap = 16 * 1024;

using BitrateRow = std::array<int, 15>;
constexpr BitrateRow Mpeg1Layer1 = {0,   32,  64,  96,  128, 160, 192, 224,
                                    256, 288, 320, 352, 384, 416, 448};
constexpr BitrateRow Mpeg1Layer2 = {0,   32,  48,  56,  64,  80,  96, 112,
                                    128, 160, 192, 224, 256, 320, 384};
constexpr BitrateRow Mpeg1Layer3 = {0,   32,  40,  48,  56,  64,  80, 96,
                                    112, 128, 160, 192, 224, 256, 320};
constexpr BitrateRow Mpeg2Layer1 = {0,   32,  48,  56,  64,  80,  96, 112,
                                    128, 144, 160, 176, 192, 224, 256};
constexpr BitrateRow Mpeg2Layer23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr std::array<int, 3> Mpeg1Rates = {44100, 48000, 32000};

const BitrateRow& bitrateRow(MpegVersion version, int layer) {
    if (version == MpegVersion::Mpeg1)
        return layer == 1 ? Mpeg1Layer1 : layer == 2 ? Mpeg1Layer2 : Mpeg1Layer3;
    return layer == 1 ? Mpeg2Layer1 : Mpeg2Layer23;
}

// An encoder's info frame (Xing, Info or VBRI) carries no audio.
bool isInfoFrame(QByteArrayView frame) {
    const QByteArrayView head = frame.first(std::min<qsizetype>(frame.size(), 48));
    return head.indexOf("Xing") >= 0 || head.indexOf("Info") >= 0 || head.indexOf("VBRI") >= 0;
}

bool startsId3v1(QByteArrayView data, qint64 at) {
    return data.size() - at == Id3v1TagSize && EndsWithId3v1(data);
}

std::optional<MpegFrameHeader> frameAt(QByteArrayView data, qint64 at) {
    if (at < 0 || at + 4 > data.size()) return std::nullopt;
    return ParseMpegFrameHeader(data.sliced(at, 4));
}

bool startsStream(QByteArrayView data, qint64 at, const MpegFrameHeader& header) {
    const qint64 next = at + header.frameBytes();
    if (next == data.size() || (next < data.size() && startsId3v1(data, next))) return true;
    const auto following = frameAt(data, next);
    return following && following->sameStream(header);
}

// The first frame at or after `from` that starts a stream, within `limit` bytes.
std::optional<qint64> findFrame(QByteArrayView data, qint64 from, qint64 limit) {
    const qint64 last = std::min<qint64>(data.size() - 4, from + limit);
    for (qint64 at = from; at <= last; ++at) {
        if (static_cast<unsigned char>(data[at]) != 0xFF) continue;
        const auto header = frameAt(data, at);
        if (header && startsStream(data, at, *header)) return at;
    }
    return std::nullopt;
}

} // namespace

int MpegFrameHeader::frameBytes() const {
    const int pad = padding ? 1 : 0;
    if (layer == 1) return (12 * bitrateKbps * 1000 / sampleRate + pad) * 4;
    const int factor = (layer == 3 && version != MpegVersion::Mpeg1) ? 72 : 144;
    return factor * bitrateKbps * 1000 / sampleRate + pad;
}

int MpegFrameHeader::samplesPerFrame() const {
    if (layer == 1) return 384;
    return (layer == 3 && version != MpegVersion::Mpeg1) ? 576 : 1152;
}

bool MpegFrameHeader::sameStream(const MpegFrameHeader& other) const {
    return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
}

std::optional<MpegFrameHeader> ParseMpegFrameHeader(QByteArrayView bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const auto b = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (b(1) >> 3) & 3;
    const int layerBits = (b(1) >> 1) & 3;
    const int bitrateIndex = b(2) >> 4;
    const int rateIndex = (b(2) >> 2) & 3;
    const int emphasis = b(3) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3 || emphasis == 2)
        return std::nullopt;
    MpegFrameHeader h;
    h.version = versionBits == 3   ? MpegVersion::Mpeg1
                : versionBits == 2 ? MpegVersion::Mpeg2
                                   : MpegVersion::Mpeg25;
    h.layer = 4 - layerBits;
    h.crcProtected = (b(1) & 1) == 0;
    h.bitrateKbps = bitrateRow(h.version, h.layer)[bitrateIndex];
    const int divisor = h.version == MpegVersion::Mpeg1   ? 1
                        : h.version == MpegVersion::Mpeg2 ? 2
                                                          : 4;
    h.sampleRate = Mpeg1Rates[rateIndex] / divisor;
    h.padding = (b(2) >> 1) & 1;
    h.channelMode = b(3) >> 6;
    h.copyright = (b(3) >> 3) & 1;
    h.original = (b(3) >> 2) & 1;
    h.emphasis = emphasis;
    return h;
}

std::optional<MpegStream> ScanMpegStream(QByteArrayView data) {
    const auto first = findFrame(data, LeadingId3v2Size(data), MaxSyncSearch);
    if (!first) return std::nullopt;
    MpegStream stream;
    stream.first = *ParseMpegFrameHeader(data.sliced(*first, 4));
    stream.firstFrameOffset = *first;
    qint64 samples = 0;
    qint64 audioBytes = 0;
    bool constantBitrate = true;
    qint64 at = *first;
    while (true) {
        auto header = frameAt(data, at);
        if (!header || !header->sameStream(stream.first)) {
            const auto next = findFrame(data, at + 1, MaxResyncGap);
            header = next ? frameAt(data, *next) : std::nullopt;
            if (!header || !header->sameStream(stream.first)) break;
            at = *next;
        }
        const int length = header->frameBytes();
        if (at + length > data.size()) break;
        if (!(at == *first && header->layer == 3 && isInfoFrame(data.sliced(at, length)))) {
            if (stream.frames > 0 && header->bitrateKbps != stream.bitrateKbps)
                constantBitrate = false;
            stream.bitrateKbps = header->bitrateKbps;
            ++stream.frames;
            samples += header->samplesPerFrame();
            audioBytes += length;
        }
        at += length;
    }
    stream.seconds = static_cast<double>(samples) / stream.first.sampleRate;
    if (!constantBitrate && stream.seconds > 0)
        stream.bitrateKbps = static_cast<int>(std::lround(audioBytes * 8 / stream.seconds / 1000));
    return stream;
}

QString MpegVersionText(MpegVersion version) {
    switch (version) {
    case MpegVersion::Mpeg1:
        return QStringLiteral("MPEG 1.0");
    case MpegVersion::Mpeg2:
        return QStringLiteral("MPEG 2.0");
    case MpegVersion::Mpeg25:
        return QStringLiteral("MPEG 2.5");
    }
    return {};
}

QString MpegLayerText(int layer) {
    return QStringLiteral("Layer %1").arg(layer);
}

QString MpegChannelModeText(int channelMode) {
    static const char* const names[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono"};
    return QString::fromLatin1(names[channelMode & 3]);
}

QString MpegEmphasisText(int emphasis) {
    static const char* const names[] = {"None", "50/15 ms", "Reserved", "CCITT J.17"};
    return QString::fromLatin1(names[emphasis & 3]);
}

} // namespace canterel::platform::tags
