#include "platform/tags/MpegFrames.h"

#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace canterel::platform::tags {
namespace {

// How far past a leading tag the first frame is looked for; junk before the audio is rare and
// short, and a file that is not MPEG should not be searched to its end.
constexpr qint64 MaxSyncSearch = 256 * 1024;
// A decoder skips damaged bytes between frames; so does the walk, over gaps up to this size.
constexpr qint64 MaxResyncGap = 16 * 1024;
// A quick walk counts every frame of a stream up to this size (a song of several minutes at the
// highest bit rate), in a few milliseconds; past it, a stream is measured by its header or its
// two ends.
constexpr qint64 QuickWalkBytes = qint64(8) << 20;
// Where the last frames of a long stream are looked for: its last bytes before an ID3v1 tag,
// past what the program and other taggers append after the audio.
constexpr qint64 TailBytes = 256 * 1024;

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

// Where an encoder's info frame (Xing, Info or VBRI, which carries no audio) names itself;
// -1 for an audio frame.
qsizetype infoNameAt(QByteArrayView frame) {
    const QByteArrayView head = frame.first(std::min<qsizetype>(frame.size(), 48));
    for (const char* name : {"Xing", "Info", "VBRI"})
        if (const qsizetype at = head.indexOf(name); at >= 0) return at;
    return -1;
}

bool startsId3v1(MpegBytes& bytes, qint64 at) {
    return bytes.size() - at == Id3v1TagSize && bytes.at(at, 3) == "TAG";
}

std::optional<MpegFrameHeader> frameAt(MpegBytes& bytes, qint64 at) {
    if (at < 0 || at + 4 > bytes.size()) return std::nullopt;
    return ParseMpegFrameHeader(bytes.at(at, 4));
}

bool startsStream(MpegBytes& bytes, qint64 at, const MpegFrameHeader& header) {
    const qint64 next = at + header.frameBytes();
    if (next == bytes.size() || (next < bytes.size() && startsId3v1(bytes, next))) return true;
    const auto following = frameAt(bytes, next);
    return following && following->sameStream(header);
}

// The first frame at or after `from` that starts a stream, within `limit` bytes.
std::optional<qint64> findFrame(MpegBytes& bytes, qint64 from, qint64 limit) {
    const qint64 last = std::min<qint64>(bytes.size() - 4, from + limit);
    for (qint64 at = from; at <= last; ++at) {
        // The sync byte is looked for a run at a time.
        const QByteArrayView run = bytes.at(at, std::min<qint64>(last - at + 1, MpegBytesWindow));
        if (run.isEmpty()) return std::nullopt;
        const void* sync = std::memchr(run.data(), 0xFF, static_cast<size_t>(run.size()));
        if (!sync) {
            at += run.size() - 1;
            continue;
        }
        at += static_cast<const char*>(sync) - run.data();
        const auto header = frameAt(bytes, at);
        if (header && startsStream(bytes, at, *header)) return at;
    }
    return std::nullopt;
}

quint32 bigEndian32(QByteArrayView bytes, qsizetype at) {
    if (at < 0 || at + 4 > bytes.size()) return 0;
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where the audio of the data ends: before an ID3v1 tag.
qint64 dataEnd(MpegBytes& bytes) {
    const qint64 size = bytes.size();
    return size >= Id3v1TagSize && startsId3v1(bytes, size - Id3v1TagSize) ? size - Id3v1TagSize : size;
}

// The frames an encoder's info frame at the stream's start gives, and the bytes of the stream
// (0 when it does not say), when the file agrees with them: they fit in what follows, and no
// frame of the stream goes on where the header says it ends (a file cut short, or songs joined
// after it was written, would be measured wrong).
bool takeInfoHeader(MpegBytes& bytes, MpegStream& stream) {
    const MpegFrameHeader& h = stream.first;
    const int length = h.frameBytes();
    const QByteArrayView frame = bytes.at(stream.firstFrameOffset, length);
    const qsizetype name = frame.size() == length && h.layer == 3 ? infoNameAt(frame) : -1;
    if (name < 0) return false;
    const bool vbri = frame.sliced(name).startsWith("VBRI");
    qint64 frames = 0;
    qint64 total = 0;
    if (vbri) {
        total = bigEndian32(frame, name + 10);
        frames = bigEndian32(frame, name + 14);
    } else {
        const quint32 flags = bigEndian32(frame, name + 4);
        qsizetype at = name + 8;
        if (flags & 1) frames = bigEndian32(frame, std::exchange(at, at + 4));
        if (flags & 2) total = bigEndian32(frame, at);
    }
    const qint64 audioStart = stream.firstFrameOffset + length;
    const qint64 available = dataEnd(bytes) - audioStart;
    MpegFrameHeader smallest = h;
    smallest.bitrateKbps = bitrateRow(h.version, h.layer)[1];
    smallest.padding = false;
    if (frames <= 0 || frames * smallest.frameBytes() > available) return false;
    if (total > 0) {
        if (total > available + length + MaxResyncGap) return false;
        const auto after = frameAt(bytes, stream.firstFrameOffset + total);
        if (after && after->sameStream(h)) return false;
    }
    stream.frames = frames;
    stream.fromHeader = true;
    stream.seconds = static_cast<double>(frames) * h.samplesPerFrame() / h.sampleRate;
    const auto audio = frameAt(bytes, audioStart);
    const bool constant = frame.sliced(name).startsWith("Info");
    stream.bitrateKbps =
        constant && audio ? audio->bitrateKbps
                          : static_cast<int>(std::lround((total > 0 ? total - length : available) *
                                                         8 / stream.seconds / 1000));
    return true;
}

// The end of the last frames of the stream: the frames found in the data's last bytes, walked
// to their end; the data's end when none are found there.
qint64 lastFramesEnd(MpegBytes& bytes, qint64 from, const MpegFrameHeader& first) {
    const qint64 end = dataEnd(bytes);
    const auto found = findFrame(bytes, std::max(from, end - TailBytes), TailBytes);
    if (!found) return end;
    qint64 at = *found;
    for (auto h = frameAt(bytes, at); h && h->sameStream(first) && at + h->frameBytes() <= end;
         h = frameAt(bytes, at))
        at += h->frameBytes();
    return at;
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

QByteArray CopyBytes(MpegBytes& bytes, qint64 offset, qint64 length) {
    QByteArray copy;
    if (offset < 0 || offset >= bytes.size() || length <= 0) return copy;
    length = std::min(length, bytes.size() - offset);
    copy.reserve(length);
    while (copy.size() < length) {
        const QByteArrayView part =
            bytes.at(offset + copy.size(), std::min(length - copy.size(), MpegBytesWindow));
        if (part.isEmpty()) break;
        copy += part;
    }
    return copy;
}

QByteArrayView MpegMemoryBytes::at(qint64 offset, qint64 length) {
    if (offset < 0 || offset >= data_.size() || length <= 0) return {};
    return data_.sliced(offset, std::min(length, data_.size() - offset));
}

std::optional<MpegStream> ScanMpegStream(MpegBytes& bytes, MpegWalk walk, int indexStep) {
    const auto first = findFrame(bytes, Id3v2TagSize(bytes.at(0, 10)), MaxSyncSearch);
    if (!first) return std::nullopt;
    MpegStream stream;
    stream.first = *frameAt(bytes, *first);
    stream.firstFrameOffset = *first;
    const bool quick = walk == MpegWalk::Quick && bytes.size() - *first > QuickWalkBytes;
    if (quick && takeInfoHeader(bytes, stream)) return stream;
    const qint64 stopAt = quick ? *first + QuickWalkBytes : bytes.size();
    qint64 audioBytes = 0;
    bool constantBitrate = true;
    qint64 at = *first;
    while (at < stopAt) {
        auto header = frameAt(bytes, at);
        if (!header || !header->sameStream(stream.first)) {
            const auto next = findFrame(bytes, at + 1, MaxResyncGap);
            header = next ? frameAt(bytes, *next) : std::nullopt;
            if (!header || !header->sameStream(stream.first)) break;
            at = *next;
        }
        const int length = header->frameBytes();
        if (at + length > bytes.size()) break;
        if (!(at == *first && header->layer == 3 && infoNameAt(bytes.at(at, length)) >= 0)) {
            if (stream.frames > 0 && header->bitrateKbps != stream.bitrateKbps)
                constantBitrate = false;
            if (indexStep > 0 && stream.frames % indexStep == 0) stream.frameOffsets.push_back(at);
            stream.bitrateKbps = header->bitrateKbps;
            ++stream.frames;
            audioBytes += length;
        }
        at += length;
    }
    if (at >= stopAt && stopAt < bytes.size() && stream.frames > 0) {
        // The rest of a long stream in frames of the size walked so far.
        const qint64 rest = std::max<qint64>(0, lastFramesEnd(bytes, at, stream.first) - at);
        const double frameBytes = static_cast<double>(audioBytes) / stream.frames;
        stream.frames += std::llround(rest / frameBytes);
        audioBytes += rest;
        stream.exact = false;
    }
    stream.seconds = static_cast<double>(stream.frames) * stream.first.samplesPerFrame() /
                     stream.first.sampleRate;
    if (!constantBitrate && stream.seconds > 0)
        stream.bitrateKbps = static_cast<int>(std::lround(audioBytes * 8 / stream.seconds / 1000));
    return stream;
}

std::optional<MpegStream> ScanMpegStream(QByteArrayView data) {
    MpegMemoryBytes bytes(data);
    return ScanMpegStream(bytes);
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
