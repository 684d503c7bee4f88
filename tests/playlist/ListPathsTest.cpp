// What a list's paths name on disk: rows through folders named under both readings are each their
// song, and ask the disk once a folder for the whole list, not once a row and mix of readings; a
// folder that cannot be listed is asked each name once for the whole list, and however many names
// such folders are asked, the folders after them are still listed.
#include "playlist/ListPaths.h"
#include "playlist/PlaylistFiles.h"

#include "platform/shell/ForeignNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel {
namespace {

// Makes under `d` the folder "twin" and six levels under it of twins "é" and "Ã©"; gives them all.
QList<QByteArray> MakeTwinFolders(const QByteArray& d) {
    QList<QByteArray> level{d + "/twin"};
    QList<QByteArray> folders = level;
    EXPECT_EQ(::mkdir(level[0].constData(), 0755), 0);
    for (int depth = 0; depth < 6; ++depth) {
        QList<QByteArray> next;
        for (const QByteArray& folder : level)
            for (const QByteArray& name : {QByteArray("\xC3\xA9"), QByteArray("\xC3\x83\xC2\xA9")}) {
                next << folder + '/' + name;
                EXPECT_EQ(::mkdir(next.last().constData(), 0755), 0);
            }
        folders << next;
        level = next;
    }
    return folders;
}

constexpr char TwinChain[] = "twin/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9";

// Six folder levels that each exist as "é" (UTF-8) and as "Ã©" (its reading in windows-1252), each
// a folder of its own. A windows-1252 list names songs in the UTF-8 folders under names in the code
// page, there on disk in UTF-8 (a collection renamed in part): the code page's whole reading leads
// through the twins to nothing, and only the last mix of readings names the song. Each row is its
// song, or keeps its bytes where its song is gone, and the lookups of the whole list stay within
// a few for each row and three for each folder (where it is, a first name asked alone, its names).
TEST(ListPaths, RowsThroughTwinFoldersAreEachTheirSongAndAskTheDiskOnceAFolder) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const qsizetype folders = MakeTwinFolders(d).size();
    const QByteArray chain = TwinChain;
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
    EXPECT_LE(paths.Looks(), 3 * Rows + 3 * folders);
}

// The user nobody in its scope, where the process is root's: root lists every folder whatever
// its mode.
class AsNobody {
public:
    AsNobody() : changed_(::geteuid() == 0) {
        if (changed_) {
            EXPECT_TRUE(::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0);
        }
    }
    ~AsNobody() {
        if (changed_) {
            EXPECT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static constexpr uid_t Nobody = 65534;
    bool changed_;
};

// Folders that are not listed: twins that can be entered but not listed (mode 0111; read as
// another user where the test is root's), and a folder of more names than are listed. A
// windows-1252 list names each song twice (a folder named in UTF-8, the song's name in the code
// page; half of the songs gone): each row is its song, or keeps its bytes, and the second time a
// song is named, the disk is asked only for the row's whole readings (under three lookups a row),
// as through folders listed: the answers each folder gave for the first row are kept for the list.
TEST(ListPaths, AFolderThatIsNotListedIsAskedEachNameOnceForTheList) {
    constexpr int Songs = 60;
    const struct {
        const char* shape;
        std::function<QList<QByteArray>(const QByteArray&)> make; // the folders to leave unlisted
        QByteArray chain;
    } cases[] = {
        {"twins that cannot be listed", MakeTwinFolders, TwinChain},
        {"a folder of over 50,000 names",
         [](const QByteArray& d) {
             const QByteArray big = d + "/big\xC3\xA9";
             EXPECT_EQ(::mkdir(big.constData(), 0755), 0);
             for (int i = 0; i < 50'001; ++i) {
                 const int fd = ::open((big + "/n" + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY, 0644);
                 EXPECT_GE(fd, 0);
                 ::close(fd);
             }
             return QList<QByteArray>();
         },
         "big\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        QTemporaryDir dir;
        const QByteArray d = QFile::encodeName(dir.path());
        const QList<QByteArray> unlisted = c.make(d);
        QList<QByteArray> lines;
        QStringList expected;
        for (int song = 0; song < Songs; ++song) {
            const QByteArray number = QByteArray::number(song);
            lines << c.chain + "/Caf\xE9 " + number + ".mp3";
            const QString onDisk = dir.filePath(QString::fromUtf8(c.chain + "/Café " + number + ".mp3"));
            const bool there = song % 2 == 0;
            if (there) {
                QFile file(onDisk);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            expected << (there ? onDisk : platform::PathOfBytes(d + '/' + lines.last()));
        }
        for (const QByteArray& folder : unlisted) ASSERT_EQ(::chmod(folder.constData(), 0111), 0);
        ASSERT_EQ(::chmod(d.constData(), 0711), 0);
        qint64 firstTime = 0;
        {
            const AsNobody reader;
            const ListPaths paths(dir.path());
            for (const bool again : {false, true}) {
                for (int song = 0; song < Songs; ++song)
                    EXPECT_EQ(ResolveListPath(paths.Read(lines[song], false), dir.path()), expected[song])
                        << "song " << song << (again ? ", named again" : "");
                if (!again) firstTime = paths.Looks();
            }
            EXPECT_LE(paths.Looks() - firstTime, 3 * Songs) << "the second time, after " << firstTime;
        }
        for (const QByteArray& folder : unlisted) ::chmod(folder.constData(), 0755);
        ::chmod(d.constData(), 0700);
    }
}

// A windows-1252 list of 2,000 songs, none there, through twins that cannot be listed (each row
// asks the 64 last twins for its song under both readings: more answers, 256,000, than the names
// listed folders may keep together), then 100 rows through twins that can be listed, half of
// their songs there. The answers of the first keep a room of their own: the second's folders are
// listed, and their rows ask the disk as few times as in a list of their own (above).
TEST(ListPaths, AnswersOfFoldersNotListedLeaveTheFoldersAfterThemListed) {
    constexpr int UnlistedRows = 2'000;
    constexpr int Rows = 100;
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((d + "/hidden").constData(), 0755), 0);
    const QList<QByteArray> unlisted = MakeTwinFolders(d + "/hidden");
    const qsizetype folders = MakeTwinFolders(d).size();
    const QByteArray chain = TwinChain;
    QList<QByteArray> lines;
    QStringList expected;
    for (int row = 0; row < Rows; ++row) {
        const QByteArray number = QByteArray::number(row);
        lines << chain + "/Caf\xE9 " + number + ".mp3";
        const QString onDisk = dir.filePath(QString::fromUtf8(chain + "/Café " + number + ".mp3"));
        const bool there = row % 2 == 0;
        if (there) {
            QFile song(onDisk);
            ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        }
        expected << (there ? onDisk : platform::PathOfBytes(d + '/' + lines.last()));
    }
    for (const QByteArray& folder : unlisted)
        ASSERT_EQ(::chmod(folder.constData(), 0111), 0);
    ASSERT_EQ(::chmod(d.constData(), 0711), 0);
    {
        const AsNobody reader;
        const ListPaths paths(dir.path());
        for (int row = 0; row < UnlistedRows; ++row) {
            const QByteArray line =
                "hidden/" + chain + "/Caf\xE9 x" + QByteArray::number(row) + ".mp3";
            ASSERT_EQ(paths.Read(line, false), platform::PathOfBytes(line)) << "row " << row;
        }
        const qint64 before = paths.Looks();
        for (int row = 0; row < Rows; ++row)
            EXPECT_EQ(ResolveListPath(paths.Read(lines[row], false), dir.path()), expected[row])
                << "row " << row;
        EXPECT_LE(paths.Looks() - before, 3 * Rows + 3 * folders);
    }
    for (const QByteArray& folder : unlisted)
        ::chmod(folder.constData(), 0755);
    ::chmod(d.constData(), 0700);
}

} // namespace
} // namespace canterel
