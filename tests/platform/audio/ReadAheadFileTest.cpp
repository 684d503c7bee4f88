// The song file as a decoding library reads it: POSIX read and lseek over pieces read ahead.
#include "platform/audio/AudioEngine.h"
#include "platform/audio/ReadAheadFile.h"
#include "support/SpecialFiles.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

// A file of `bytes` bytes, byte i being i * 7 mod 251 (no period of a power of two).
QByteArray Pattern(qint64 bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i) data[i] = char(i * 7 % 251);
    return data;
}

// The read system calls this process made so far (the kernel's count, every thread).
qint64 ReadCalls() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscr:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST(ReadAheadFileTest, ReadsAndSeeksAsTheFileItself) {
    QTemporaryDir dir;
    const QByteArray data = Pattern(200'000); // three pieces and a part
    QFile out(dir.filePath(QStringLiteral("song.mp3")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(data), data.size());
    out.close();
    const auto file = ReadAheadFile::open(out.fileName());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), data.size());

    struct Step {
        off_t offset;
        int whence;
        off_t place; // -1: refused, the place kept
        size_t read;
        qint64 got;
    };
    const Step steps[] = {
        {0, SEEK_CUR, 0, 4, 4},                     // a frame's header
        {-1, SEEK_SET, -1, 16, 16},                 // before the start: refused, the place kept
        {0, SEEK_CUR, 20, 70'000, 70'000},          // across the first piece's end
        {-100, SEEK_CUR, 69'920, 300, 300},         // back into the piece before
        {131'000, SEEK_SET, 131'000, 2'000, 2'000}, // forward, across a piece's end
        {-128, SEEK_END, 199'872, 1'000, 128},      // a tag at the end, cut at the end
        {0, SEEK_CUR, 200'000, 10, 0},              // at the end
        {5'000, SEEK_END, 205'000, 10, 0},          // past it
        {-300'000, SEEK_END, -1, 0, 0},
        {0, 7, -1, 0, 0}, // no such whence
        {10, SEEK_SET, 10, 199'990, 199'990},       // everything left in one read
    };
    qint64 place = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.offset << " from " << s.whence);
        const off_t moved = file->seek(s.offset, s.whence);
        EXPECT_EQ(moved, s.place);
        if (moved >= 0) place = moved;
        std::vector<char> got(s.read + 1, 0);
        EXPECT_EQ(file->read(got.data(), s.read), s.got);
        if (s.got > 0) {
            EXPECT_EQ(QByteArray(got.data(), s.got), data.mid(place, s.got));
        }
        place += s.got;
        EXPECT_EQ(file->seek(0, SEEK_CUR), place);
    }
}

TEST(ReadAheadFileTest, OnlyARegularFileOpens) {
    QTemporaryDir dir;
    for (const QString& path : test::MakeSpecialFiles(dir.path(), QStringLiteral("song.mp3")))
        EXPECT_FALSE(ReadAheadFile::open(path)) << qPrintable(path);
    EXPECT_FALSE(ReadAheadFile::open(dir.filePath(QStringLiteral("missing.mp3"))));
}

// The library reads an MP3 a frame's header and body at a time: scanning and decoding a song of
// a few megabytes (thousands of frames) takes a read of the file per 64 KiB.
TEST(ReadAheadFileTest, AnMp3IsReadInLargePieces) {
    const QString path = test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"));
    CANTEREL_REQUIRE_TESTDATA(path);
    ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
    const qint64 pieces = QFile(path).size() / (64 * 1024) + 1;
    const qint64 before = ReadCalls();
    ASSERT_GE(before, 0);
    const Handle stream = CreateFileStream(path, StreamDecode | SampleFloat);
    ASSERT_NE(stream, 0u);
    const qint64 opened = ReadCalls();
    std::vector<float> block(2 * 65536);
    qint64 frames = 0;
    for (int got; (got = ReadChannelData(stream, block.data(), 65536)) > 0;)
        frames += got;
    const qint64 decoded = ReadCalls();
    EXPECT_EQ(frames, 9642240);
    // The open scans the file once and goes back to its start; a few reads of tags and headers.
    EXPECT_LE(opened - before, pieces + 20);
    EXPECT_LE(decoded - opened, pieces + 5);
    EXPECT_TRUE(FreeStream(stream));
    CloseOutput();
}

} // namespace
} // namespace canterel::platform::audio
