/*
 * Checks how a CD+G file becomes an array of 24-byte packets and a time index of its graphics
 * packets. Most tests write a small or sparse file into a temporary directory, load it and look at
 * the result code and the two arrays. Masking of packet bytes and the conversion from packet
 * number to seconds are tested directly, without a file. A real song at the end confirms the
 * counts on full-length data.
 */
#include "cdg/CdgPacketFile.h"

#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace canterel;

namespace {

// The name is fixed and opening for writing truncates, so a second call in the same directory
// replaces the first file. The directory must outlive the use of the path, as it removes its
// contents when destroyed.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("song.cdg"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray graphicsPacket(char instruction = 1) {
    QByteArray packet(24, '\0');
    packet[0] = 9;
    packet[1] = instruction;
    return packet;
}

} // namespace

TEST(CdgPacketFile, ArrayHasOneSpareElementAndPartialPacketsAreZeroPadded) {
    QTemporaryDir dir;
    const struct {
        int size;
        // 48 bytes are two whole packets plus the spare element. 50 bytes also give three: the two
        // odd bytes land in the spare one, and zeros fill its rest.
        size_t elements;
    } cases[] = {{0, 1}, {48, 3}, {50, 3}};
    for (const auto& c : cases) {
        QByteArray bytes(c.size, '\x05');
        CdgPacketFile file;
        ASSERT_EQ(file.Load(writeFile(dir, bytes)), CdgLoadResult::Loaded);
        EXPECT_EQ(file.CdgPackets.size(), c.elements) << c.size;
        // 5 is not the graphics command, so no packet is indexed, yet the index is never empty: it
        // holds packet 0 at time 0.
        ASSERT_EQ(file.CdgTimeIndex.size(), 1u);
        EXPECT_EQ(file.CdgTimeIndex[0].Packet, 0);
        EXPECT_EQ(file.CdgTimeIndex[0].Time, 0.0f);
    }
    CdgPacketFile file;
    file.Load(writeFile(dir, QByteArray(50, '\x05')));
    EXPECT_EQ(file.CdgPackets[2].bytes[0], 5);
    EXPECT_EQ(file.CdgPackets[2].bytes[1], 5);
    EXPECT_EQ(file.CdgPackets[2].bytes[2], 0);
}

TEST(CdgPacketFile, TimeIndexListsGraphicsPacketsOnly) {
    QTemporaryDir dir;
    // 301 packets make the last one number 300, which falls at exactly one second.
    QByteArray bytes(301 * 24, '\0');
    for (int p : {5, 9, 300})
        bytes.replace(p * 24, 24, graphicsPacket());
    bytes[7 * 24] = '\x08';     // not graphics
    // 0xC9 & 0x3F is 9, so packet 9 stays in the index, while the 8 in packet 7 keeps that one
    // out.
    bytes[9 * 24] = char(0xC9); // graphics once masked
    CdgPacketFile file;
    ASSERT_EQ(file.Load(writeFile(dir, bytes)), CdgLoadResult::Loaded);
    // The first entry is packet 5: no zero entry is put ahead of real ones.
    ASSERT_EQ(file.CdgTimeIndex.size(), 3u);
    EXPECT_EQ(file.CdgTimeIndex[0].Packet, 5);
    EXPECT_NEAR(file.CdgTimeIndex[0].Time, 0.01667, 1e-5);
    EXPECT_EQ(file.CdgTimeIndex[1].Packet, 9);
    EXPECT_FLOAT_EQ(file.CdgTimeIndex[1].Time, 0.03f);
    EXPECT_EQ(file.CdgTimeIndex[2].Packet, 300);
    EXPECT_FLOAT_EQ(file.CdgTimeIndex[2].Time, 1.0f);
}

TEST(CdgPacketFile, OnlyGraphicsPacketZeroGivesTheSingleZeroEntry) {
    QTemporaryDir dir;
    CdgPacketFile file;
    file.Load(writeFile(dir, graphicsPacket()));
    // The entry for packet 0 equals the one a file without graphics gets, and it must not appear
    // twice.
    ASSERT_EQ(file.CdgTimeIndex.size(), 1u);
    EXPECT_EQ(file.CdgTimeIndex[0].Packet, 0);
}

TEST(CdgPacketFile, MissingFileIsReported) {
    CdgPacketFile file;
    EXPECT_EQ(file.Load(QStringLiteral("/nonexistent/song.cdg")), CdgLoadResult::PathNotFound);
    QTemporaryDir dir;
    // A directory exists but cannot be read as a file, and gets the same answer as a missing one.
    EXPECT_EQ(file.Load(dir.path()), CdgLoadResult::PathNotFound);
}

// A file larger than any song's graphics is refused by its size, before anything is read or
// allocated for it: a sparse file of gigabytes costs nothing; the largest file taken loads.
TEST(CdgPacketFile, AFileLargerThanTheCapIsRefusedUnread) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.cdg"));
    // One byte over the cap tests the boundary. The other size is 2 GiB, shifted as qint64 because
    // it does not fit an int.
    for (const qint64 size : {MostCdgFileBytes + 1, qint64(2) << 30}) {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        sparse.close();
        CdgPacketFile file;
        QString refusal;
        EXPECT_EQ(file.Load(path, &refusal), CdgLoadResult::TooLarge) << size;
        EXPECT_EQ(file.CdgPackets.size(), 1u) << size;
        EXPECT_TRUE(refusal.contains(QStringLiteral(", more than any CD+G graphics"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("64.0 MiB"))) << refusal.toStdString();
    }
    // Opening truncates the 2 GiB file left at the same path before it is sized to the cap itself,
    // which is still accepted.
    QFile sparse(path);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(MostCdgFileBytes));
    sparse.close();
    CdgPacketFile file;
    ASSERT_EQ(file.Load(path), CdgLoadResult::Loaded);
    // The cap is no multiple of 24: 2796202 whole packets leave 16 bytes, which go into the spare
    // element.
    EXPECT_EQ(file.CdgPackets.size(), size_t(MostCdgFileBytes / 24) + 1);
}

TEST(NormalizePacket, MasksBytesAndStoresTheTileChannel) {
    CdgPacket packet;
    packet.bytes.fill(0xFF);
    packet.bytes[1] = 0x46; // tile block once masked
    packet.bytes[4] = 0x35;
    packet.bytes[5] = 0x2A;
    NormalizePacket(packet);
    // Bits 4 and 5 of the two bytes hold the channel: 0x35 gives 3 and 0x2A gives 2, so 3 + 2 * 4
    // = 11. The low four bits stay as data, 5 and 0x0A.
    EXPECT_EQ(packet.Channel(), 11);
    EXPECT_EQ(packet.Data(0), 0x05);
    EXPECT_EQ(packet.Data(1), 0x0A);
    EXPECT_EQ(packet.bytes[0], 0x3F);
    EXPECT_EQ(packet.bytes[1], 6);

    CdgPacket other;
    other.bytes.fill(0xFF);
    other.bytes[1] = 2;
    NormalizePacket(other);
    // Instruction 2 is no tile block, so the channel is 0 and the data byte keeps all six bits.
    EXPECT_EQ(other.Channel(), 0);
    EXPECT_EQ(other.Data(0), 0x3F);
}

TEST(PacketToSeconds, IsPacketOverThreeHundred) {
    EXPECT_FLOAT_EQ(PacketToSeconds(300), 1.0f);
    EXPECT_NEAR(PacketToSeconds(301), 1.00333, 1e-5);
    EXPECT_FLOAT_EQ(PacketToSeconds(18000), 60.0f);
    // 65607 lies beyond 16 bits; a 16-bit packet number would wrap to 71.
    EXPECT_NEAR(PacketToSeconds(65607), 65607 / 300.0, 1e-3);
}

TEST(CdgPacketFile, RealFilesLoadWhole) {
    const QString path = test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.cdg"));
    CANTEREL_REQUIRE_TESTDATA(path);
    CdgPacketFile file;
    ASSERT_EQ(file.Load(path), CdgLoadResult::Loaded);
    // 65608 packets plus the spare element; the first graphics packet is number 300, one second
    // in.
    EXPECT_EQ(file.CdgPackets.size(), 65609u);
    EXPECT_EQ(file.CdgTimeIndex.size(), 19042u);
    EXPECT_EQ(file.CdgTimeIndex.front().Packet, 300);
}
