// What a list's paths name on disk: rows through folders named under both readings are each their
// song, and ask the disk once a folder for the whole list, not once a row and mix of readings.
#include "playlist/ListPaths.h"
#include "playlist/PlaylistFiles.h"

#include "platform/shell/ForeignNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace canterel {
namespace {

// Six folder levels that each exist as "é" (UTF-8) and as "Ã©" (its reading in windows-1252), each
// a folder of its own. A windows-1252 list names songs in the UTF-8 folders under names in the code
// page, there on disk in UTF-8 (a collection renamed in part): the code page's whole reading leads
// through the twins to nothing, and only the last mix of readings names the song. Each row is its
// song, or keeps its bytes where its song is gone, and the lookups of the whole list stay within
// a few for each row and two for each folder.
TEST(ListPaths, RowsThroughTwinFoldersAreEachTheirSongAndAskTheDiskOnceAFolder) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    QList<QByteArray> level{d + "/twin"};
    qsizetype folders = 1;
    ASSERT_EQ(::mkdir(level[0].constData(), 0755), 0);
    for (int depth = 0; depth < 6; ++depth) {
        QList<QByteArray> next;
        for (const QByteArray& folder : level)
            for (const QByteArray& name : {QByteArray("\xC3\xA9"), QByteArray("\xC3\x83\xC2\xA9")}) {
                next << folder + '/' + name;
                ASSERT_EQ(::mkdir(next.last().constData(), 0755), 0);
            }
        folders += next.size();
        level = next;
    }
    const QByteArray chain = "twin/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9";
    constexpr int Rows = 100;
    QByteArray list = "#EXTM3U\r\n";
    QList<QByteArray> lines;
    QStringList expected;
    for (int row = 0; row < Rows; ++row) {
        const QByteArray number = QByteArray::number(row);
        lines << chain + "/Caf\xE9 " + number + ".mp3";
        list += "#EXTINF:3,Caf\xE9 " + number + "\r\n" + lines.last() + "\r\n";
        const bool there = row % 2 == 0;
        if (there) {
            QFile song(dir.filePath(QString::fromUtf8(chain + "/Café " + number + ".mp3")));
            ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        }
        expected << (there ? dir.filePath(QString::fromUtf8(chain + "/Café " + number + ".mp3"))
                           : platform::PathOfBytes(d + '/' + lines.last()));
    }
    const QString file = dir.filePath(QStringLiteral("list.m3u"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(list);
    written.close();

    const PlaylistEntries entries = ReadPlaylistFile(file);
    ASSERT_EQ(entries.size(), size_t(Rows));
    for (int row = 0; row < Rows; ++row)
        EXPECT_EQ(entries[size_t(row)].path, expected[row]) << "row " << row;

    const ListPaths paths(dir.path());
    for (int row = 0; row < Rows; ++row)
        EXPECT_EQ(ResolveListPath(paths.Read(lines[row], false), dir.path()), expected[row]) << "row " << row;
    EXPECT_LE(paths.Looks(), 3 * Rows + 2 * folders);
}

} // namespace
} // namespace canterel
