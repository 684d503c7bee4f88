// A row's least size as written is told from its path line's bytes and never exceeds the row the
// writer writes: a list whose row surely passes the limits is refused from its line's bytes, as its
// count would refuse it, and a line that completes no row, or one the writer leaves out, is not.
#include "playlist/LeastRow.h"

#include "platform/text/SizeText.h"
#include "playlist/PlaylistFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// The list file `name` in the folder `folder` (made), holding `bytes`.
QString ListFile(const QString& folder, const char* name, const QByteArray& bytes) {
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The list read in one parse, as the program reads it.
ListParse Parse(const QString& path) {
    const std::optional<QByteArray> bytes = ReadListBytes(path);
    EXPECT_TRUE(bytes);
    return bytes ? ParseList(path, *bytes, KindOf(path, *bytes), {}, false) : ListParse{};
}

// Each case is a list of one row. Its path line's least is its name's bytes (twice for a bare
// path, which is its text too) and the shortest row's 14, or 0 where that is not sure; a row the
// writer writes takes no fewer bytes, and a row whose least is 0 for what the reader or the writer
// does with it is not written.
TEST(LeastRow, NoRowTakesLessWrittenThanItsPathLinesLeast) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("lists"));
    const QString backslash = dir.filePath(QStringLiteral("a\\b"));
    const QByteArray cut = QByteArray("/music/song.mp3") + '\0' + "/a/long/tail.mp3";
    const struct {
        const char* shape;
        QString folder;
        const char* file;
        QByteArray before; // the lines before the path line
        QByteArray path;   // the path line
        int names;         // how often its name is written
        qint64 least;
        bool written;
    } cases[] = {
        {"a bare path", plain, "x.m3u", "", "/music/song.mp3", 2, 30, true},
        {"a relative path cleaned", plain, "x.m3u", "", "../x/./song.mp3", 2, 30, true},
        {"blanks around it", plain, "x.m3u", "", " \t/music/song.mp3 \t", 2, 30, true},
        {"a NUL ends it", plain, "x.m3u", "", cut, 2, 30, true},
        {"a Windows path", plain, "x.m3u", "", "C:\\Music\\song.mp3", 2, 30, true},
        {"an address", plain, "x.m3u", "", "http://host/a\\song.mp3", 2, 30, true},
        {"a name in the code page", plain, "x.m3u", "", "/music/caf\xE9.mp3", 2, 30, true},
        {"a byte order mark before the name", plain, "x.m3u", "", "/music/\xEF\xBB\xBFsong.mp3", 2,
         30, true},
        {"byte order marks behind bytes kept", plain, "x.m3u", "#EXTINF:5,T\n",
         "/a" + QByteArray("\xE9\xEF\xBB\xBF").repeated(3) + "z", 1, 28, true},
        {"a no-break space after the name", plain, "x.m3u", "", "/music/song\xC2\xA0", 2, 22, true},
        {"a name of three dots", plain, "x.m3u", "", "x/...", 2, 20, true},
        {"the folder above", plain, "x.m3u", "", "/music/a/..", 2, 0, true},
        {"a comment behind a no-break space", plain, "x.m3u", "", "\xC2\xA0#song.mp3", 2, 0, false},
        {"a byte kept before a #", plain, "x.m3u", "", "\xA0#song.mp3", 2, 0, true},
        {"a relative path in a folder with a \\", backslash, "x.m3u", "", "song.mp3", 2, 0, false},
        {"a full path in a folder with a \\", backslash, "x.m3u", "", "/music/song.mp3", 2, 30,
         true},
        {"under its #EXTINF line", plain, "x.m3u", "#EXTINF:5,Song\n", "/music/song.mp3", 1, 22,
         true},
        {"a saved list's row", plain, "Canterel.ini", "#EXTM3U\n#EXTINF:5,Song\n", "song.mp3", 1,
         22, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(LeastRow(c.folder).Bytes(c.path, c.names), c.least);
        const ListParse parse = Parse(ListFile(c.folder, c.file, c.before + c.path + "\n"));
        ASSERT_TRUE(parse.why.isEmpty()) << parse.why.toStdString();
        ASSERT_LE(parse.entries.size(), 1u);
        const std::optional<M3uRowText> row =
            parse.entries.empty() ? std::nullopt
                                  : std::optional(M3uRow(parse.entries[0], {}, true));
        EXPECT_EQ(row && !row->leftOut, c.written);
        if (row && !row->leftOut) {
            EXPECT_LE(c.least, row->Size());
        }
    }
}

// A list whose path line of 64 MiB surely takes it past the limits is refused for its bytes: a bare
// path, and a saved list's row behind 100,000 rows whose LF line ends grow into CR LF. The same
// line is read when it completes no row (a path under no "#EXTINF" line, or under one that cannot
// be taken apart), or when its row fits (under its "#EXTINF" line).
TEST(LeastRow, ALineWhoseRowSurelyPassesTheLimitsIsRefusedAsItsCountRefusesIt) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("lists"));
    const QByteArray rows = "#EXTM3U\n" + QByteArray("#EXTINF:1,a\n/a\n").repeated(100'000);
    // `before`, then a path line that fills the list to 64 MiB.
    const auto filled = [](const QByteArray& before) {
        return before + "/music/" + QByteArray(MostPlaylistFileBytes - before.size() - 7, 'a');
    };
    const struct {
        const char* shape;
        const char* file;
        QByteArray list;
        qsizetype rows; // -1: refused
    } cases[] = {
        {"a bare path", "x.m3u", filled(""), -1},
        {"a saved list's row", "Canterel.ini", filled(rows + "#EXTINF:1,a\n"), -1},
        {"a saved list's path under no #EXTINF line", "Canterel.ini", filled(rows), 100'000},
        {"under an #EXTINF line that cannot be taken apart", "x.m3u", filled("#EXTINF,x:1\n"), 0},
        {"under its #EXTINF line", "x.m3u", filled("#EXTM3U\n#EXTINF:1,a\n").chopped(30), 1},
    };
    const QString pastTheLimit =
        QStringLiteral(" it holds more than a playlist may (at most %1)")
            .arg(platform::SizeTexts(2 * MostPlaylistFileBytes, MostPlaylistFileBytes).limit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        ASSERT_LE(c.list.size(), MostPlaylistFileBytes);
        const QString path = ListFile(folder, c.file, c.list);
        const ListParse parse = Parse(path);
        EXPECT_TRUE(parse.whole);
        if (c.rows < 0) {
            EXPECT_TRUE(parse.entries.empty());
            EXPECT_TRUE(parse.why.startsWith(path + QStringLiteral(": as a playlist is written")) &&
                        parse.why.endsWith(pastTheLimit))
                << parse.why.toStdString();
            continue;
        }
        EXPECT_TRUE(parse.why.isEmpty()) << parse.why.toStdString();
        EXPECT_EQ(qsizetype(parse.entries.size()), c.rows);
    }
}

} // namespace
} // namespace canterel
