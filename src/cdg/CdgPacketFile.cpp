/*
 * Reads a CD+G file in one block into the packet array, then normalises each packet in place and
 * indexes the graphics packets by time. A load that fails leaves the index as one zero entry, so
 * it is never empty.
 */
#include "cdg/CdgPacketFile.h"

#include "platform/shell/UserFile.h"
#include "platform/text/SizeText.h"

#include <QFile>
#include <QFileInfo>
#include <new>

namespace canterel {
namespace {

// Masks for itself because it sees the byte before normalisation: 0x46 still counts as 6.
bool isTileBlock(std::uint8_t instruction) {
    const int i = instruction & 0x3F;
    return i == 6 || i == 38;
}

} // namespace

void NormalizePacket(CdgPacket& packet) {
    const bool tile = isTileBlock(packet.bytes[1]);
    // Taken before the loop clears these bits: 0x20 in byte 5 and 0x10 in byte 4 give 2 * 4 + 1 =
    // 9. A second pass over the same packet would find them gone and store 0.
    const std::uint8_t channel = tile ? static_cast<std::uint8_t>(((packet.bytes[5] >> 4) & 3) * 4 +
                                                                  ((packet.bytes[4] >> 4) & 3))
                                      : 0;
    for (int offset = 0; offset < 23; ++offset)
        packet.bytes[offset] &= (tile && (offset == 4 || offset == 5)) ? 0x0F : 0x3F;
    packet.bytes[23] = channel;
}

float PacketToSeconds(std::int32_t packet) {
    // Packet 18450 gives 1 minute, 1 second and 500 ms, so 61.5.
    const std::int32_t minutes = packet / 18000;
    const std::int32_t seconds = (packet - minutes * 18000) / 300;
    const double milliseconds = ((packet % 300) * 10) / 3.0;
    return static_cast<float>(minutes * 60 + seconds + milliseconds / 1000);
}

void CdgPacketFile::Reset() {
    CdgPackets.assign(1, CdgPacket{});
    CdgTimeIndex.assign(1, CdgTimeIndexEntry{});
}

CdgLoadResult CdgPacketFile::Load(const QString& path, QString* refusal) {
    CdgTimeIndex.assign(1, CdgTimeIndexEntry{});
    QFile file;
    if (!QFileInfo(path).isFile()) return CdgLoadResult::PathNotFound;
    if (!platform::OpenUserFile(file, path)) return CdgLoadResult::ReadFailed;
    const qint64 length = file.size();
    if (length > MostCdgFileBytes) {
        if (refusal) {
            const platform::SizeOverLimit texts = platform::SizeTexts(length, MostCdgFileBytes);
            *refusal =
                QStringLiteral("the file holds %1, more than any CD+G graphics (at most %2)")
                    .arg(texts.size, texts.limit);
        }
        return CdgLoadResult::TooLarge;
    }
    try {
        // Rounding down and adding one always leaves room for the read: 50 bytes get 3 packets, or
        // 72 bytes.
        CdgPackets.assign(static_cast<size_t>(length / 24) + 1, CdgPacket{});
    } catch (const std::bad_alloc&) {
        return CdgLoadResult::ReadFailed;
    }
    // Packets are plain bytes laid end to end, so one read fills the whole array.
    static_assert(sizeof(CdgPacket) == 24);
    if (file.read(reinterpret_cast<char*>(CdgPackets.data()), length) != length)
        return CdgLoadResult::ReadFailed;

    CdgTimeIndex.clear();
    for (size_t p = 0; p < CdgPackets.size(); ++p) {
        // Must precede the command test, which compares the whole byte and would miss a 9 with
        // high bits set.
        NormalizePacket(CdgPackets[p]);
        if (CdgPackets[p].Command() == CdgGraphicsCommand) {
            const auto index = static_cast<std::int32_t>(p);
            CdgTimeIndex.push_back({index, PacketToSeconds(index)});
        }
    }
    if (CdgTimeIndex.empty()) CdgTimeIndex.push_back({});
    return CdgLoadResult::Loaded;
}

} // namespace canterel
