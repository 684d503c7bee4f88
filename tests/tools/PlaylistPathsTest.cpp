// The playlist command reads each path as the song it names and writes a copy whose paths name the
// same songs: a byte order mark before an absolute path leaves it absolute, its drive away or
// there; a path deep through folders named in UTF-8 to a song named in the code page is that song
// on the first read, as on the read of the copy.
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::RunTool;
using canterel::test::ToolRun;

void Touch(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PlaylistPaths, EachPathOfTheListAndOfItsCopyNamesTheSameSong) {
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("drive"));
    QString deep = dir.filePath(QStringLiteral("deep"));
    QByteArray deepLine = "deep";
    for (int level = 0; level < 40; ++level) {
        deep += QStringLiteral("/é");
        deepLine += "/\xC3\xA9";
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    Touch(deep + QStringLiteral("/café.mp3"), QByteArray(4096, '\0'));
    const struct {
        const char* shape;
        QByteArray list;
        QString song;           // the song the path names, there or not
        const char* text;       // the row's text
        bool plugLater = false; // the song's drive is away at first
    } cases[] = {
        {"a byte order mark before an absolute path, its drive away",
         "#EXTM3U\r\n#EXTINF:16,two\r\n\xEF\xBB\xBF" + QFile::encodeName(drive) + "/x.mp3\r\n",
         drive + QStringLiteral("/x.mp3"), "two", true},
        {"windows-1252, 40 folders named in UTF-8, the song's name in the code page",
         "#EXTM3U\r\n#EXTINF:16,Caf\xE9\r\n" + deepLine + "/caf\xE9.mp3\r\n", deep + QStringLiteral("/café.mp3"),
         "Café"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QStringLiteral("list.m3u"));
        const QString copy = dir.filePath(QStringLiteral("copy.m3u"));
        Touch(list, c.list);
        const QStringList row{c.song + u'\t' + QString::fromUtf8(c.text) + QStringLiteral("\t16")};
        const ToolRun first = RunTool({QStringLiteral("playlist"), list, QStringLiteral("--write"), copy});
        EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
        EXPECT_EQ(first.lines(), row);
        EXPECT_EQ(ReadAll(copy), "#EXTM3U\r\n#EXTINF:16," + QByteArray(c.text) + "\r\n" + c.song.toUtf8() + "\r\n");
        EXPECT_EQ(RunTool({QStringLiteral("playlist"), copy}).lines(), row) << "the copy read";
        if (!c.plugLater) continue;
        ASSERT_TRUE(QDir().mkpath(drive));
        Touch(c.song, QByteArray(4096, '\0'));
        EXPECT_EQ(RunTool({QStringLiteral("playlist"), copy}).lines(), row) << "the copy, the drive back";
        EXPECT_EQ(RunTool({QStringLiteral("playlist"), list}).lines(), row) << "the list, the drive back";
    }
}

} // namespace
