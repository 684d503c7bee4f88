// An absolute row that goes up out of a linked folder goes up as the system opens its path, from
// where the link leads, in every lookup: the song its path opens is found at the first read, and
// a row whose song is not there keeps its bytes, its drive away too, never rewritten to a song of
// the same names where its letters lead.
#include "playlist/PlaylistFiles.h"

#include "platform/shell/ForeignNames.h"

#include "support/ListFileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace canterel {
namespace {

using test::MakeFolderBytes;
using test::PathLines;
using test::RemoveBytes;
using test::TouchBytes;
using test::TouchFile;

// A row's path as its bytes, shown as text where they differ.
std::string RowBytes(const QString& path) {
    return platform::PathBytes(path).toStdString();
}

// The one row of the list `file` (its folder as the list is reached: `folder`), read as Load
// Playlist reads it and as the saved list, is `path`, and so are it written back (what the list
// writer writes) and the row read again from that. `written`: the saved list's copy.
void ExpectRowReadAndWrittenAs(const QString& file, const QString& folder, const QByteArray& path,
                               QByteArray* written = nullptr) {
    QFile list(file);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray bytes = list.readAll();
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "as the saved list" : "as Load Playlist reads it");
        const PlaylistEntries entries =
            saved ? ReadSavedM3u(PlaylistLines(bytes, false, folder), folder)
                  : ReadPlaylistFile(file);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].text, QStringLiteral("thé")) << "read in its code page";
        EXPECT_EQ(RowBytes(entries[0].path), path.toStdString()) << "read";
        const QByteArray copy = M3uBytes(entries).bytes;
        ASSERT_EQ(PathLines(copy).size(), 1);
        EXPECT_EQ(PathLines(copy)[0].toStdString(), path.toStdString()) << "written back";
        if (written) *written = copy;
        const PlaylistEntries again = ReadSavedM3u(PlaylistLines(copy, false, folder), folder);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(RowBytes(again[0].path), path.toStdString()) << "read again";
    }
}

// A windows-1252 list in "data/lists", read as "home/lists/list.m3u" where "home/lists" is a link
// to "../data/lists", holds an absolute row through the link and up out of it, its folder named
// in UTF-8 and its song in the code page (there in UTF-8): it is read name by name. The system
// opens it in "data", where the link leads; its letters lead to "home". The song in "data" (also
// with one in "home") is found at the first read, under its name on disk; with the song only in
// "home", or nowhere, the row keeps its bytes.
TEST(ListRowsUp, AnAbsoluteRowGoesUpWhereItsPathOpens) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    for (const char* folder : {"/home", "/data", "/data/lists"})
        MakeFolderBytes(d + folder);
    ASSERT_EQ(::symlink("../data/lists", (d + "/home/lists").constData()), 0);
    const QByteArray row = d + "/home/lists/../Music/\xC3\xA9/caf\xE9.mp3";
    const QByteArray opened = d + "/home/lists/../Music/\xC3\xA9/caf\xC3\xA9.mp3";
    TouchFile(dir.filePath(QStringLiteral("data/lists/list.m3u")),
              "#EXTM3U\r\n#EXTINF:16,th\xE9\r\n" + row + "\r\n");
    const struct {
        const char* shape;
        QList<const char*> sides; // where the song's folder is
        QByteArray path;          // the row's bytes once read
    } cases[] = {
        {"the song where its path opens", {"/data"}, opened},
        {"the song where its path opens and where its letters lead", {"/data", "/home"}, opened},
        {"the song only where its letters lead", {"/home"}, row},
        {"no song", {}, row},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        QList<QByteArray> made;
        for (const char* side : c.sides) {
            const QByteArray music = d + side + "/Music";
            made << music + "/\xC3\xA9/caf\xC3\xA9.mp3" << music + "/\xC3\xA9" << music;
            MakeFolderBytes(music);
            MakeFolderBytes(music + "/\xC3\xA9");
            TouchBytes(made[made.size() - 3]);
        }
        ExpectRowReadAndWrittenAs(dir.filePath(QStringLiteral("home/lists/list.m3u")),
                                  dir.filePath(QStringLiteral("home/lists")), c.path);
        RemoveBytes(made);
    }
}

// With its drive away, an absolute row up out of a linked folder on the drive names nothing,
// though a song of the same names is on the local disk where its letters lead (three folders up
// from "drive/home/lists"): it keeps its bytes. With the drive back, its "home/lists" a link two
// folders deeper, the row written names the drive's song, where its path opens.
TEST(ListRowsUp, WithItsDriveAwayAnAbsoluteRowKeepsItsBytes) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray row = d + "/drive/home/lists/../../../Music/\xC3\xA9/caf\xE9.mp3";
    for (const QByteArray& folder : {d + "/Music", d + "/Music/\xC3\xA9", d + "/other"})
        MakeFolderBytes(folder);
    TouchBytes(d + "/Music/\xC3\xA9/caf\xC3\xA9.mp3");
    const QString list = dir.filePath(QStringLiteral("other/list.m3u"));
    TouchFile(list, "#EXTM3U\r\n#EXTINF:16,th\xE9\r\n" + row + "\r\n");
    const QString folder = dir.filePath(QStringLiteral("other"));
    QByteArray written;
    ExpectRowReadAndWrittenAs(list, folder, row, &written);

    for (const char* made : {"/drive", "/drive/home", "/drive/data", "/drive/data/box",
                             "/drive/data/box/lists", "/drive/Music", "/drive/Music/\xC3\xA9"})
        MakeFolderBytes(d + made);
    ASSERT_EQ(::symlink("../data/box/lists", (d + "/drive/home/lists").constData()), 0);
    TouchBytes(d + "/drive/Music/\xC3\xA9/caf\xC3\xA9.mp3");
    const PlaylistEntries back = ReadSavedM3u(PlaylistLines(written, false, folder), folder);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(RowBytes(back[0].path),
              (d + "/drive/home/lists/../../../Music/\xC3\xA9/caf\xC3\xA9.mp3").toStdString());
}

} // namespace
} // namespace canterel
