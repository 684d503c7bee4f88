#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace canterel {

// One 24-byte packet of a CD+G graphics file. After normalisation every byte holds only its low
// six bits, the two colour bytes of a tile block their low four bits, and the last byte the
// packet's tile channel.
struct CdgPacket {
    std::array<std::uint8_t, 24> bytes{};

    std::uint8_t Command() const { return bytes[0]; }
    std::uint8_t Instruction() const { return bytes[1]; }
    std::uint8_t Data(int i) const { return bytes[4 + i]; }
    std::uint8_t Channel() const { return bytes[23]; }
};

// A graphics packet and the time it is due, for the seek.
struct CdgTimeIndexEntry {
    std::int32_t Packet = 0;
    float Time = 0;
};

inline constexpr std::uint8_t CdgGraphicsCommand = 9;

// The graphics instructions the decoder knows, by their number in a packet's instruction byte.
enum CdgInstruction : std::uint8_t {
    MemoryPresetInstruction = 1,
    BorderPresetInstruction = 2,
    TileBlockNormal = 6,
    ScrollPresetInstruction = 20,
    ScrollCopyInstruction = 24,
    TransparentColour = 28,
    LoadColorTableLow = 30,
    LoadColorTableHigh = 31,
    TileBlockXor = 38,
};
inline constexpr int CdgPacketsPerSecond = 300;

enum class CdgLoadResult { Loaded, PathNotFound, ReadFailed, TooLarge };

// The largest CD+G file read. Graphics play at 300 packets of 24 bytes a second: a five-minute
// song's are 2.2 MB, and 64 MiB would play for over two and a half hours. A larger file is no
// song's graphics, and it is refused before anything is allocated for it.
inline constexpr qint64 MostCdgFileBytes = qint64(64) << 20;

// A CD+G file read whole: `CdgPackets` has one element more than the whole packets of the file
// (the trailing partial packet, zero-padded, or an all-zero element), and `CdgTimeIndex` one
// entry per graphics packet, or the single entry (0, 0) when there is none.
struct CdgPacketFile {
    std::vector<CdgPacket> CdgPackets{CdgPacket{}};
    std::vector<CdgTimeIndexEntry> CdgTimeIndex{CdgTimeIndexEntry{}};

    // TooLarge for a file larger than MostCdgFileBytes; `refusal` (when given) then says so,
    // with the file's size.
    CdgLoadResult Load(const QString& path, QString* refusal = nullptr);
    void Reset();
};

// Masks a packet as read from the file and stores its tile channel in the last byte.
void NormalizePacket(CdgPacket& packet);

// The time of packet p: p / 300 s, in single precision.
float PacketToSeconds(std::int32_t packet);

} // namespace canterel
