#include "lyrics/SongFileBytes.h"
#include "support/ReadCalls.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace canterel {
namespace {

TEST(LastIndexOf, FindsTheLastOccurrenceAcrossLongRuns) {
    const QByteArray far = "#Canterel" + QByteArray(200 * 1024, '\0');
    const QByteArray hashes = QByteArray(100 * 1024, '#');
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype at;
    } cases[] = {
        {"at the start", "#Canterel and more", 0},
        {"at the end", "audio#Canterel", 5},
        {"the last of two", "#Canterel #Canterel x", 10},
        {"far before the end", far, 0},
        {"after a run of its first byte", hashes + "#Canterel", hashes.size()},
        {"inside a run of its first byte", "x#Canterel" + hashes, 1},
        {"missing", QByteArray(70 * 1024, 'a'), -1},
        {"cut off at the end", "audio#Canter", -1},
        {"shorter than the needle", "#C", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastIndexOf(c.bytes, "#Canterel"), c.at) << c.name;
    EXPECT_EQ(LastIndexOf("abc", ""), -1);
}

// The chunked search over bytes in memory, with small chunks so that every needle position
// meets a chunk boundary; each read is checked to stay inside the bytes.
std::vector<qint64> SearchInChunks(const QByteArray& bytes, qint64 chunk,
                                   std::initializer_list<QByteArrayView> needles) {
    const ReadAt read = [&bytes](qint64 offset, char* into, qint64 length) {
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset + length, bytes.size());
        std::memcpy(into, bytes.constData() + offset, static_cast<size_t>(length));
        return true;
    };
    return LastIndexes(bytes.size(), chunk, read, needles);
}

TEST(LastIndexes, FindsEachNeedleAcrossChunkBoundaries) {
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 start; // last "#Canterel"
        qint64 end;   // last "#End Canterel"
    } cases[] = {
        {"both at offset 0 and the very end", "#Canterel...#End Canterel", 0, 12},
        {"the last of two", "#Canterel #End Canterel #Canterel #End Canterel", 24, 34},
        {"end before start", "#End Canterel #Canterel", 14, 0},
        {"only the start", "audio #Canterel audio", 6, -1},
        {"absent", "audio audio audio audio audio", -1, -1},
        {"cut off at the end", "#End Canter #Cant", -1, -1},
        {"shorter than the needles", "#C", -1, -1},
        {"empty", "", -1, -1},
    };
    for (const auto& c : cases) {
        // Chunks of one byte up to past the whole size: every split of each needle.
        for (qint64 chunk = 1; chunk <= c.bytes.size() + 2; ++chunk) {
            const std::vector<qint64> at =
                SearchInChunks(c.bytes, chunk, {"#Canterel", "#End Canterel"});
            EXPECT_EQ(at, (std::vector<qint64>{c.start, c.end})) << c.name << ", chunk " << chunk;
        }
    }
}

// Every block marker at once over bytes made of their own letters (near misses everywhere),
// against a plain search for each.
TEST(LastIndexes, FindsWhatAPlainSearchFinds) {
    const QByteArray needles[] = {"#CTRGraphs", "\r\n#End CTRGraphs", "#Canterel", "#End Canterel",
                                  "LYRICSBEGIN", "LYRICS200", "LYRICSEND"};
    const QByteArray letters = "#CTRGaphsEndLYICSBEGN20\r\n antel";
    quint32 seed = 7;
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 97 == 0) bytes += needles[(seed >> 8) % std::size(needles)];
            else bytes += letters[int((seed >> 16) % letters.size())];
        }
        std::vector<qint64> plain;
        for (const QByteArray& needle : needles) plain.push_back(bytes.lastIndexOf(needle));
        for (const qint64 chunk : {1, 13, 256, 4096}) {
            EXPECT_EQ(SearchInChunks(bytes, chunk,
                                     {needles[0], needles[1], needles[2], needles[3], needles[4],
                                      needles[5], needles[6]}),
                      plain)
                << "round " << round << ", chunk " << chunk;
        }
    }
}

// The first occurrence from any place, over bytes of near misses (the needles' first bytes
// everywhere), against a plain search.
TEST(IndexOf, FindsWhatAPlainSearchFinds) {
    const QByteArray needles[] = {"@T", QByteArray("\xFF\x51", 2), QByteArray("\xB0\x07", 2),
                                  QByteArray("\xC3", 1), "@@T"};
    const QByteArray letters("@T\xFF\x51\xB0\x07\xC3 a", 9);
    quint32 seed = 11;
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes;
        for (int i = 0; i < 500; ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes += letters[int((seed >> 16) % letters.size())];
        }
        for (const QByteArray& needle : needles)
            for (const qsizetype from : {qsizetype(0), qsizetype(1), qsizetype(250), bytes.size() - 2,
                                         bytes.size() - 1, bytes.size(), bytes.size() + 5})
                EXPECT_EQ(IndexOf(bytes, needle, from), bytes.indexOf(needle, from))
                    << "round " << round << ", from " << from;
    }
    EXPECT_EQ(IndexOf("abc", "", 0), -1);
}

TEST(LastIndexes, AFailedReadLeavesTheRestUnfound) {
    const QByteArray bytes = "#Canterel" + QByteArray(100, 'x') + "#End Canterel";
    const ReadAt read = [&bytes](qint64 offset, char* into, qint64 length) {
        if (offset < 50) return false;
        std::memcpy(into, bytes.constData() + offset, static_cast<size_t>(length));
        return true;
    };
    EXPECT_EQ(LastIndexes(bytes.size(), 16, read, {"#Canterel", "#End Canterel"}),
              (std::vector<qint64>{-1, 109}));
}

TEST(LastIndexes, AFileIsSearchedWithoutBeingLoaded) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.wav");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray block = "#Canterel\r\n[1]a\r\n#End Canterel\r\n";
    const qint64 megabytes = 5; // more than a chunk of the file search
    out.write("RIFF" + block);
    out.resize(megabytes << 20);
    out.seek((megabytes << 20) - block.size() - 3);
    out.write(block + "end");
    out.close();
    const SongFileBytes file(path);
    ASSERT_TRUE(file.IsReadable());
    EXPECT_EQ(file.LastIndexes({"#Canterel", "#End Canterel", "LYRICSBEGIN"}),
              (std::vector<qint64>{(megabytes << 20) - block.size() - 3,
                                   (megabytes << 20) - 18, -1}));
    EXPECT_EQ(SongFileBytes(dir.filePath("missing")).LastIndexes({"#Canterel"}),
              std::vector<qint64>{-1});
}

// Held for a song, one search answers each reader as the reader's own search of the song would,
// and reads the song's end once; a reader asking for another file, or for a needle the search
// did not look for, searches for itself.
TEST(HeldSongEndSearch, AnswersEveryReaderFromOneRead) {
    QTemporaryDir dir;
    const QByteArray audio(3 << 20, '\xff'); // every byte an MPEG sync byte: no needle's first
    const struct {
        const char* name;
        QByteArray tail;
    } cases[] = {
        {"no block", ""},
        {"every block", "#CTRGraphs\r\n#Artist=a\r\n#End CTRGraphs\r\nLYRICSBEGIN[00:01]la"
                        "000020LYRICS200#Canterel\r\n[1]a\r\n#End Canterel\r\n"},
        {"an old Lyrics3 after a lyrics block", "#Canterel x #End Canterel LYRICSBEGIN x LYRICSEND"},
        {"markers cut off at the end", "#End Canterel LYRICS2"},
    };
    const std::initializer_list<QByteArrayView> all = {"#CTRGraphs", "\r\n#End CTRGraphs", "#Canterel",
                                                       "#End Canterel", "LYRICSBEGIN", "LYRICS200",
                                                       "LYRICSEND"};
    const std::initializer_list<QByteArrayView> readers[] = {
        {"#CTRGraphs", "\r\n#End CTRGraphs"},
        {"#Canterel", "#End Canterel"},
        {"LYRICSBEGIN", "LYRICS200", "LYRICSEND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("song.mp3"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(audio + c.tail);
        out.close();
        std::vector<std::vector<qint64>> alone;
        for (const auto& needles : readers)
            alone.push_back(SongFileBytes(path).LastIndexes(needles));

        const qint64 before = test::ThreadReadCalls();
        const HeldSongEndSearch held(path, all);
        const qint64 searched = test::ThreadReadCalls();
        for (size_t i = 0; i < std::size(readers); ++i)
            EXPECT_EQ(SongFileBytes(path).LastIndexes(readers[i]), alone[i]) << i;
        // Answered without reading the song (reading the count itself takes a few reads).
        const qint64 answered = test::ThreadReadCalls();
        EXPECT_LE(answered - searched, 4);
        EXPECT_LE(searched - before, (qint64(audio.size()) >> 16) + 6);

        EXPECT_EQ(SongFileBytes(path).LastIndexes({"#Canterel", "TAG"})[1], -1);
        EXPECT_GT(test::ThreadReadCalls() - answered, 20); // not held: the song's end read again
    }
}

} // namespace
} // namespace canterel
