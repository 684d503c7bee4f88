#pragma once

// Small CD+G files made in memory: graphics packets at chosen places among empty ones.
#include "cdg/CdgPacketFile.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace canterel::test {

// A graphics packet with its data bytes from data[0] on, the rest zero.
inline CdgPacket graphics(std::uint8_t instruction, std::initializer_list<std::uint8_t> data = {}) {
    CdgPacket packet;
    packet.bytes[0] = CdgGraphicsCommand;
    packet.bytes[1] = instruction;
    int i = 4;
    for (std::uint8_t d : data)
        packet.bytes[static_cast<size_t>(i++)] = d;
    return packet;
}

// `count` packets (and the spare one a file gets), with the given graphics packets, in
// increasing order, and their time index.
inline CdgPacketFile makeFile(int count, const std::vector<std::pair<int, CdgPacket>>& packets) {
    CdgPacketFile file;
    file.CdgPackets.assign(static_cast<size_t>(count) + 1, CdgPacket{});
    file.CdgTimeIndex.clear();
    for (const auto& [index, packet] : packets) {
        file.CdgPackets[static_cast<size_t>(index)] = packet;
        file.CdgTimeIndex.push_back({index, PacketToSeconds(index)});
    }
    if (file.CdgTimeIndex.empty()) file.CdgTimeIndex.push_back({});
    return file;
}

} // namespace canterel::test
