// A row keeps the bytes of its path from the list to the disk and back; a list is counted as its
// rows are written; a code-page list whose bytes look like UTF-8 reads in its code page, a UTF-8
// one as UTF-8 whatever one path needed.
#include "playlist/PlaylistFiles.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "platform/text/SizeText.h"

#include "support/ListFileBytes.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace canterel {
namespace {

using test::MakeFolderBytes;
using test::PathLines;
using test::RemoveBytes;
using test::TouchBytes;
using test::TouchFile;

// A row keeps the bytes of its path, whatever the list: a folder whose name is not UTF-8 (a
// collection copied from another system) and two songs whose names differ in a byte that is not
// UTF-8, named in full by a list this program wrote, by bare names of a windows-1252 list with a
// Windows path, and by a PLS. Each row names its own song (each is told as a name that is not
// UTF-8), is written back as those bytes, and reads back as the same row from the list written.
TEST(ListBytes, ARowKeepsTheBytesOfItsPathFromTheListToTheDiskAndBack) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray folder = d + "/f\xE9";
    const QByteArray x = folder + "/x.mp3";
    const QByteArray e8 = d + "/caf\xE8.mp3";
    const QByteArray e9 = d + "/caf\xE9.mp3";
    MakeFolderBytes(folder);
    for (const QByteArray& song : {x, e8, e9}) TouchBytes(song);
    const QByteArray written = "#EXTM3U\r\n#EXTINF:16,X\r\n" + x + "\r\n#EXTINF:16,Caf\xC3\xA8\r\n" + e8 +
                               "\r\n#EXTINF:16,Caf\xC3\xA9\r\n" + e9 + "\r\n";
    const struct {
        const char* shape;
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"written here", "ours.m3u", written},
        {"written here, LF line ends", "lf.m3u", QByteArray(written).replace("\r\n", "\n")},
        {"windows-1252, bare names and a Windows path", "cp.m3u",
         "#EXTM3U\r\n#EXTINF:16,X\r\nf\xE9\\x.mp3\r\n#EXTINF:16,Caf\xE8\r\ncaf\xE8.mp3\r\n#EXTINF:16,Caf\xE9\r\ncaf\xE9.mp3\r\n"},
        {"PLS", "list.pls",
         "[playlist]\r\nFile1=f\xE9/x.mp3\r\nTitle1=X\r\nLength1=16\r\nFile2=caf\xE8.mp3\r\nTitle2=Caf\xE8\r\n"
         "Length2=16\r\nFile3=caf\xE9.mp3\r\nTitle3=Caf\xE9\r\nLength3=16\r\nNumberOfEntries=3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        TouchFile(list, c.bytes);
        const PlaylistEntries entries = ReadPlaylistFile(list);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].text, QStringLiteral("X"));
        EXPECT_EQ(entries[2].text, QStringLiteral("Café"));
        EXPECT_EQ(entries[0].time, QStringLiteral("00:16"));
        EXPECT_NE(entries[1].path, entries[2].path) << "two songs whose names read alike";
        const QStringList told = ForeignNamedSongs(entries);
        EXPECT_EQ(told.size(), 3) << told.join(u'\n').toStdString();
        if (told.size() == 3) {
            EXPECT_TRUE(told[0].contains(QStringLiteral("\"f\\xE9\", is not UTF-8"))) << told[0].toStdString();
            EXPECT_TRUE(told[1].contains(QStringLiteral("\"caf\\xE8.mp3\", is not UTF-8"))) << told[1].toStdString();
            EXPECT_TRUE(told[2].startsWith(dir.path() + QStringLiteral("/caf\uFFFD.mp3: "))) << told[2].toStdString();
        }
        const M3uText text = M3uBytes(entries);
        EXPECT_TRUE(text.leftOut.empty());
        EXPECT_EQ(PathLines(text.bytes), (QList<QByteArray>{x, e8, e9}));
        EXPECT_TRUE(text.bytes == written);

        const PlaylistEntries saved = ReadSavedM3u(PlaylistLines(text.bytes, false, dir.path()), dir.path());
        EXPECT_EQ(saved, entries) << "the saved list reads the rows written back";
        EXPECT_TRUE(M3uBytes(saved).bytes == written);
        const QByteArray bare = M3uBytes(saved, dir.path() + u'/').bytes;
        EXPECT_EQ(PathLines(bare), (QList<QByteArray>{x, "caf\xE8.mp3", "caf\xE9.mp3"})) << "bare names beside the list";
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(bare, false, dir.path()), dir.path()), entries);
    }
    RemoveBytes({x, e8, e9, folder});
}

// A list whose bytes read as UTF-8 but one of whose paths names its song only in the code page is
// a code-page list: its titles read so too. A list this program wrote whose song was renamed in
// UTF-8 since, as the program advises, still reads as UTF-8, its titles too.
TEST(ListBytes, APathThatNamesItsSongOnlyInTheCodePageReadsTheWholeListSo) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    for (const char* name : {"CAFÉ’S.wav", "CAFɒS.wav", "BÄR.wav", "café.wav", "Zoë.wav"}) TouchFile(at(name));
    QFile::remove(at("CAFɒS.wav"));
    const QByteArray d = QFile::encodeName(dir.path());
    struct Row {
        const char* text;
        const char* name;
    };
    const struct {
        const char* shape;
        const char* file;
        bool bothCafes; // CAFɒS.wav is there beside CAFÉ’S.wav
        QByteArray bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"windows-1252 whose bytes are all UTF-8", "cp.m3u", false,
         "#EXTM3U\r\n#EXTINF:16,CAF\xC9\x92S\r\nCAF\xC9\x92S.wav\r\n", {{"CAFÉ’S", "CAFÉ’S.wav"}}},
        {"windows-1252 taken for a list written here, plain titles, both songs there", "ours.m3u", true,
         "#EXTM3U\r\n#EXTINF:16,Cafes\r\nCAF\xC9\x92S.wav\r\n#EXTINF:16,Bar\r\nB\xC4R.wav\r\n",
         {{"Cafes", "CAFÉ’S.wav"}, {"Bar", "BÄR.wav"}}},
        {"windows-1252 taken for a list written here, a title that reads as UTF-8", "title.m3u", false,
         "#EXTM3U\r\n#EXTINF:16,CAF\xC9\x92S\r\nCAF\xC9\x92S.wav\r\n#EXTINF:16,B\xC4R\r\nB\xC4R.wav\r\n",
         {{"CAFÉ’S", "CAFÉ’S.wav"}, {"BÄR", "BÄR.wav"}}},
        {"PLS in windows-1252 whose bytes are all UTF-8", "cp.pls", false,
         "[playlist]\r\nFile1=CAF\xC9\x92S.wav\r\nTitle1=CAF\xC9\x92S\r\nLength1=16\r\n", {{"CAFÉ’S", "CAFÉ’S.wav"}}},
        {"written here before, the song renamed in UTF-8 since", "renamed.m3u", false,
         "#EXTM3U\r\n#EXTINF:16,Caf\xC3\xA9\r\n" + d + "/caf\xE9.wav\r\n#EXTINF:16,Zo\xC3\xAB\r\n" + d + "/Zo\xC3\xAB.wav\r\n",
         {{"Café", "café.wav"}, {"Zoë", "Zoë.wav"}}},
        {"UTF-8 naming its songs in UTF-8", "utf8.m3u", true,
         "#EXTM3U\r\n#EXTINF:16,CAF\xC9\x92S\r\nCAF\xC9\x92S.wav\r\n", {{"CAFɒS", "CAFɒS.wav"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        if (c.bothCafes)
            TouchFile(at("CAFɒS.wav"));
        else
            QFile::remove(at("CAFɒS.wav"));
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        TouchFile(list, c.bytes);
        PlaylistEntries rows;
        for (const Row& row : c.rows)
            rows.push_back({QString::fromUtf8(row.text), QStringLiteral("00:16"), at(row.name)});
        EXPECT_EQ(ReadPlaylistFile(list), rows) << "as Load Playlist reads it";
        if (list.endsWith(QStringLiteral(".pls"))) continue;
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(c.bytes, false, dir.path()), dir.path()), rows) << "as the saved list";
    }
}

// A path that names its song under UTF-8 says as much for UTF-8 as one that names its song only
// in the code page says for the code page: where the paths disagree, the list keeps the encoding
// its bytes give, its titles read in it, and each path is the song its bytes name under either
// reading, in whichever order the rows stand.
TEST(ListBytes, WherePathsDisagreeEachNamesItsSongAndTheTitlesKeepTheFilesEncoding) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    for (const char* name : {"Café.wav", "CAFÉ’S.wav"}) TouchFile(at(name));
    const QByteArray utf8 = "#EXTINF:16,Artist - Caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\nCaf\xC3\xA9.wav\r\n";
    const QByteArray codePage = "#EXTINF:16,Cafes\r\nCAF\xC9\x92S.wav\r\n";
    const PlaylistEntry cafe{QStringLiteral("Artist - Café Łódź"), QStringLiteral("00:16"), at("Café.wav")};
    const PlaylistEntry cafes{QStringLiteral("Cafes"), QStringLiteral("00:16"), at("CAFÉ’S.wav")};
    const struct {
        const char* shape;
        QByteArray bytes;
        PlaylistEntries rows;
    } cases[] = {
        {"the UTF-8 path first", "#EXTM3U\r\n" + utf8 + codePage, {cafe, cafes}},
        {"the code-page path first", "#EXTM3U\r\n" + codePage + utf8, {cafes, cafe}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QStringLiteral("list.m3u"));
        TouchFile(list, c.bytes);
        EXPECT_EQ(ReadPlaylistFile(list), c.rows) << "as Load Playlist reads it";
        const PlaylistEntries saved = ReadSavedM3u(PlaylistLines(c.bytes, false, dir.path()), dir.path());
        EXPECT_EQ(saved, c.rows) << "as the saved list";
        const QByteArray written = M3uBytes(saved).bytes;
        EXPECT_TRUE(written.contains("Artist - Caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n")) << written.constData();
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(written, false, dir.path()), dir.path()), c.rows) << "written back";
    }
}

// A list's texts read in the file's encoding whatever one path needed: in a list whose bytes are
// UTF-8, a path that names its song only in the code page speaks for its own row's text alone (a
// list written on Windows whose bytes look like UTF-8), and a text of another row past ASCII, or
// one past ASCII beside it too, reads as UTF-8, in Load Playlist, the saved list and the list
// written back. Where every text past ASCII stands beside its own such path, the list reads in
// the code page as before.
TEST(ListBytes, AUtf8ListsTextsReadAsUtf8WhateverOnePathNeeded) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DIR")));
    const auto at = [&dir](const char* name) { return dir.filePath(QStringLiteral("DIR/") + QString::fromUtf8(name)); };
    for (const char* name : {"plain.wav", "CAFÉ’S.wav"}) TouchFile(at(name));
    const QByteArray plain = "DIR/plain.wav\r\n";
    const QByteArray codePage = "DIR/CAF\xC9\x92S.wav\r\n";
    struct Row {
        const char* text;
        const char* name;
    };
    const struct {
        const char* shape;
        const char* file;
        QByteArray bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"a UTF-8 title beside a plain path, the other path in the code page", "list.m3u",
         "#EXTM3U\r\n#EXTINF:3,Artist - Caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n" + plain + "#EXTINF:3,Other\r\n" + codePage,
         {{"Artist - Café Łódź", "plain.wav"}, {"Other", "CAFÉ’S.wav"}}},
        {"a title whose bytes a code page reads as letters too", "cafe.m3u",
         "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + plain + "#EXTINF:3,Other\r\n" + codePage,
         {{"Café", "plain.wav"}, {"Other", "CAFÉ’S.wav"}}},
        {"the path in the code page first", "first.m3u",
         "#EXTM3U\r\n#EXTINF:3,Other\r\n" + codePage + "#EXTINF:3,Caf\xC3\xA9\r\n" + plain,
         {{"Other", "CAFÉ’S.wav"}, {"Café", "plain.wav"}}},
        {"titles past ASCII beside both paths", "both.m3u",
         "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + plain + "#EXTINF:3,Caf\xC3\xA9s\r\n" + codePage,
         {{"Café", "plain.wav"}, {"Cafés", "CAFÉ’S.wav"}}},
        {"a UTF-8 title beside a song that is not there", "gone.m3u",
         "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\nDIR/gon\xC3\xA9.wav\r\n#EXTINF:3,Other\r\n" + codePage,
         {{"Café", "goné.wav"}, {"Other", "CAFÉ’S.wav"}}},
        {"PLS", "list.pls",
         "[playlist]\r\nFile1=DIR/plain.wav\r\nTitle1=Artist - Caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\nLength1=3\r\n"
         "File2=DIR/CAF\xC9\x92S.wav\r\nTitle2=Other\r\nLength2=3\r\nNumberOfEntries=2\r\n",
         {{"Artist - Café Łódź", "plain.wav"}, {"Other", "CAFÉ’S.wav"}}},
        {"written on Windows, the title past ASCII beside its own path", "windows.m3u",
         "#EXTM3U\r\n#EXTINF:3,Plain\r\n" + plain + "#EXTINF:3,CAF\xC9\x92S\r\n" + codePage,
         {{"Plain", "plain.wav"}, {"CAFÉ’S", "CAFÉ’S.wav"}}},
        {"PLS written on Windows, the title past ASCII beside its own path", "windows.pls",
         "[playlist]\r\nTitle2=CAF\xC9\x92S\r\nFile1=DIR/plain.wav\r\nTitle1=Plain\r\nLength1=3\r\n"
         "File2=DIR/CAF\xC9\x92S.wav\r\nLength2=3\r\n",
         {{"Plain", "plain.wav"}, {"CAFÉ’S", "CAFÉ’S.wav"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        TouchFile(list, c.bytes);
        PlaylistEntries rows;
        for (const Row& row : c.rows)
            rows.push_back({QString::fromUtf8(row.text), QStringLiteral("00:03"), at(row.name)});
        const PlaylistEntries loaded = ReadPlaylistFile(list);
        EXPECT_EQ(loaded, rows) << "as Load Playlist reads it";
        const QByteArray written = M3uBytes(loaded).bytes;
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(written, false, dir.path()), dir.path()), rows) << "written back";
        if (list.endsWith(QStringLiteral(".pls"))) continue;
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(c.bytes, false, dir.path()), dir.path()), rows) << "as the saved list";
    }
}

// A path keeps every byte it names: a name that begins with a UTF-8 byte order mark is the song
// there under it, in a UTF-8 list, a code-page one and a PLS, and is written back whole, the mark
// kept too where nothing is there. Only where no song has the mark in its name and one is there
// without it is the mark the start of a list joined behind another's end, as it always read, and
// so it is before a directive. Each name of a path takes the reading that names an entry in its
// folder: a folder named in UTF-8 and its song in the code page, in a code-page list and a UTF-8
// one, and a folder and its song renamed in UTF-8 since this program wrote their names' bytes.
TEST(ListBytes, APathKeepsEveryByteItNamesAndEachNameTakesTheReadingThatNamesAnEntry) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray mark = "\xEF\xBB\xBF";
    for (const QByteArray& folder : {QByteArray("d\xC3\xA9"), QByteArray("d\xC3\x89\xE2\x80\x99")}) MakeFolderBytes(d + '/' + folder);
    const QList<QByteArray> songs = {d + '/' + mark + "marked.wav", d + '/' + mark + "twin.wav", d + "/twin.wav",
                                     d + "/joined.wav", d + "/d\xC3\xA9/caf\xC3\xA9.wav",
                                     d + "/d\xC3\xA9/CAF\xC3\x89\xE2\x80\x99S.wav", d + "/d\xC3\x89\xE2\x80\x99/caf\xC3\xA9.wav"};
    for (const QByteArray& song : songs) TouchBytes(song);
    struct Row {
        const char* text;
        QByteArray path; // its bytes
    };
    const struct {
        const char* shape;
        const char* file;
        QByteArray bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"UTF-8, a name behind a byte order mark", "utf8.m3u", "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + mark + "marked.wav\r\n",
         {{"Café", songs[0]}}},
        {"UTF-8, songs there with the mark and without it", "twin.m3u", "#EXTM3U\r\n#EXTINF:3,Twin\r\n" + mark + "twin.wav\r\n",
         {{"Twin", songs[1]}}},
        {"windows-1252, a name behind a byte order mark", "cp.m3u", "#EXTM3U\r\n#EXTINF:3,Caf\xE9\r\n" + mark + "marked.wav\r\n",
         {{"Café", songs[0]}}},
        {"PLS, a name behind a byte order mark", "list.pls", "[playlist]\r\nFile1=" + mark + "marked.wav\r\nTitle1=M\r\nLength1=3\r\n",
         {{"M", songs[0]}}},
        {"the song gone, the mark kept", "gone.m3u", "#EXTM3U\r\n#EXTINF:3,Gone\r\n" + mark + "gone.wav\r\n",
         {{"Gone", d + '/' + mark + "gone.wav"}}},
        {"a list joined behind another: the song there without the mark, a directive behind one", "joined.m3u",
         "#EXTM3U\r\n#EXTINF:3,A\r\njoined.wav\r\n" + mark + "#EXTM3U\r\n" + mark + "#EXTINF:3,Caf\xC3\xA9\r\n" + mark + "joined.wav\r\n",
         {{"A", songs[3]}, {"Café", songs[3]}}},
        {"windows-1252, a folder named in UTF-8 and its song in the code page", "mixed.m3u",
         "#EXTM3U\r\n#EXTINF:3,Caf\xE9\r\nd\xC3\xA9/caf\xE9.wav\r\n#EXTINF:3,Caf\xE9\r\nd\xC3\xA9\\caf\xE9.wav\r\n",
         {{"Café", songs[4]}, {"Café", songs[4]}}},
        {"UTF-8, a folder named in UTF-8 and its song in the code page", "mixed8.m3u",
         "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9s\r\n" + d + "/d\xC3\xA9/CAF\xC9\x92S.wav\r\n", {{"Cafés", songs[5]}}},
        {"written here, a folder and its song renamed in UTF-8 since", "renamed.m3u",
         "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + d + "/d\xC9\x92/caf\xE9.wav\r\n", {{"Café", songs[6]}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        TouchFile(list, c.bytes);
        QList<QByteArray> paths;
        for (const Row& row : c.rows) paths << row.path;
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(saved ? "as the saved list" : "as Load Playlist reads it");
            if (saved && list.endsWith(QStringLiteral(".pls"))) continue;
            const PlaylistEntries entries =
                saved ? ReadSavedM3u(PlaylistLines(c.bytes, false, dir.path()), dir.path()) : ReadPlaylistFile(list);
            ASSERT_EQ(entries.size(), c.rows.size());
            QList<QByteArray> read;
            for (size_t i = 0; i < entries.size(); ++i) {
                read << platform::PathBytes(entries[i].path);
                EXPECT_EQ(entries[i].text, QString::fromUtf8(c.rows[i].text));
            }
            EXPECT_EQ(read, paths);
            const QByteArray written = M3uBytes(entries).bytes;
            EXPECT_EQ(PathLines(written), paths) << "written back";
            EXPECT_EQ(ReadSavedM3u(PlaylistLines(written, false, dir.path()), dir.path()), entries) << "read again";
        }
    }
}

// A relative row that goes up out of a list reached through a linked folder ("home/lists" a link
// to "../data/lists") goes up by its letters, as its path is kept: from "home/lists" to "home",
// not to where the link leads on disk. Its folder named in UTF-8 and its song in the code page, it
// is read name by name: beside the link it names the song there (under its name in UTF-8), and
// beside the link's target it names nothing and keeps its bytes. Either way it reads the same from
// the list written back.
TEST(ListBytes, ARowThatGoesUpThroughALinkedFolderGoesUpByItsLetters) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    for (const char* folder : {"/home", "/data", "/data/lists"}) MakeFolderBytes(d + folder);
    ASSERT_EQ(::symlink("../data/lists", (d + "/home/lists").constData()), 0);
    const QByteArray row = "../Music/\xC3\xA9/caf\xE9.mp3";
    const QByteArray list = "#EXTM3U\r\n#EXTINF:16,Caf\xE9\r\n" + row + "\r\n";
    TouchFile(dir.filePath(QStringLiteral("data/lists/list.m3u")), list);
    const QString folder = dir.filePath(QStringLiteral("home/lists"));
    const struct {
        const char* shape;
        const char* beside; // where the song's folder is
        QByteArray path;    // the row's bytes once read
    } cases[] = {
        {"the song beside the link", "/home", d + "/home/Music/\xC3\xA9/caf\xC3\xA9.mp3"},
        {"the song beside the link's target", "/data", d + "/home/Music/\xC3\xA9/caf\xE9.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray music = d + c.beside + "/Music";
        const QByteArray song = music + "/\xC3\xA9/caf\xC3\xA9.mp3";
        MakeFolderBytes(music);
        MakeFolderBytes(music + "/\xC3\xA9");
        TouchBytes(song);
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(saved ? "as the saved list" : "as Load Playlist reads it");
            const PlaylistEntries entries = saved ? ReadSavedM3u(PlaylistLines(list, false, folder), folder)
                                                  : ReadPlaylistFile(folder + QStringLiteral("/list.m3u"));
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].path, platform::PathOfBytes(c.path));
            const QList<QByteArray> written = PathLines(M3uBytes(entries).bytes);
            ASSERT_EQ(written.size(), 1);
            EXPECT_EQ(platform::PathOfBytes(written[0]), platform::PathOfBytes(c.path)) << "written back";
            const QByteArray copy = M3uBytes(entries).bytes;
            EXPECT_EQ(ReadSavedM3u(PlaylistLines(copy, false, folder), folder), entries) << "read again";
        }
        RemoveBytes({song, music + "/\xC3\xA9", music});
    }
}

// A path read name by name follows only the readings that name an entry, and no more of them than
// a path needs: on a disk whose folders have a twin under the other reading at every level (30
// levels, each a billion mixes more), a path that leads nowhere is read at once and keeps its bytes.
TEST(ListBytes, APathReadNameByNameEndsOnADiskOfTwinsAtEveryLevel) {
    QTemporaryDir dir;
    QByteArray folder = QFile::encodeName(dir.path());
    QByteArray path = folder;
    for (int level = 0; level < 30; ++level) {
        MakeFolderBytes(folder + "/\xC3\xA9");
        ASSERT_EQ(::symlink("\xC3\xA9", (folder + "/\xC3\x83\xC2\xA9").constData()), 0); // "é" read in windows-1252
        folder += "/\xC3\xA9";
        path += "/\xC3\xA9";
    }
    path += "/nowhere/caf\xC3\xA9.wav";
    const QByteArray list = "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + path + "\r\n";
    const PlaylistEntries entries = ReadSavedM3u(PlaylistLines(list, false, dir.path()), dir.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(platform::PathBytes(entries[0].path), path);
}

// With the drive away, a path that names nothing under any reading keeps its bytes, in a list
// written here and in one written on Windows: it is written back as them (not as the UTF-8 of its
// code-page letters, a byte such as \x81 that names no letter gone), and once the drive is back
// each row names its song.
TEST(ListBytes, WithTheDriveAwayAPathKeepsItsBytes) {
    QTemporaryDir dir;
    const QByteArray drive = QFile::encodeName(dir.path()) + "/drive";
    const QList<QByteArray> songs = {drive + "/caf\xE9.mp3", drive + "/f\xE9/x.mp3", drive + "/x\x81.mp3",
                                     drive + "/CAF\xC9\x92S.mp3"};
    QByteArray ours = "#EXTM3U\r\n";
    QByteArray windows = "#EXTM3U\r\n";
    for (const QByteArray& song : songs) {
        ours += "#EXTINF:16,Song\r\n" + song + "\r\n";
        windows += "#EXTINF:16,Song\r\ndrive\\" + song.mid(drive.size() + 1).replace('/', '\\') + "\r\n";
    }
    const struct {
        const char* shape;
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"written here", "ours.m3u", ours},
        {"written on Windows in windows-1252", "windows.m3u", windows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        TouchFile(list, c.bytes);
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(saved ? "as the saved list" : "as Load Playlist reads it");
            const PlaylistEntries entries =
                saved ? ReadSavedM3u(PlaylistLines(c.bytes, false, dir.path()), dir.path()) : ReadPlaylistFile(list);
            const QByteArray written = M3uBytes(entries).bytes;
            EXPECT_EQ(PathLines(written), songs);
        }
    }
    // The drive back: the rows written name their songs.
    MakeFolderBytes(drive);
    MakeFolderBytes(drive + "/f\xE9");
    for (const QByteArray& song : songs) TouchBytes(song);
    const PlaylistEntries back = ReadSavedM3u(PlaylistLines(ours, false, dir.path()), dir.path());
    ASSERT_EQ(back.size(), size_t(songs.size()));
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(platform::PathBytes(back[i].path), songs[qsizetype(i)]);
    RemoveBytes(songs + QList<QByteArray>{drive + "/f\xE9", drive});
}

// A list is counted as the writer writes its rows, and the writer writes what is read: each
// "#EXTINF" form the reader takes is counted as written ("#EXTINF:5" as "#EXTINF:5,", "1e6" as
// "1000000", attributes and blanks before it dropped), a row whose length the list does not give
// at the longest the writer writes (the song's own length takes its place), a bare path under the
// "#EXTINF" line added to it, a PLS entry as two lines, a path in full. A list whose rows so
// counted reach 64 MiB is read and written back whole (but for the rows that have no length); one
// a byte past it is refused with the reason.
TEST(ListBytes, AListAtTheLimitsAsItsRowsAreWrittenIsReadAndWrittenWhole) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    // A PLS's relative path is written in full: behind a folder of 218 bytes.
    const QByteArray deep = d + "/" + QByteArray(218 - d.size() - 1, 'd');
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(deep)));
    struct Row {
        QByteArray inFile;  // LF line ends
        QByteArray counted; // as the writer writes it, a length it has not at the longest
        bool written;       // false: left out for want of a length (the song is not there)
    };
    const auto m3u = [](const char* head, const char* counted, char song, bool written = true) {
        const QByteArray path = QByteArray("/music/") + song + ".mp3";
        return Row{QByteArray(head) + (head[0] ? "\n" : "") + path + "\n",
                   QByteArray(counted) + "\r\n" + path + "\r\n", written};
    };
    const auto pls = [&deep](int n, const QByteArray& title, const char* length, const char* counted,
                             bool written = true) {
        const QByteArray i = QByteArray::number(n);
        QByteArray inFile = "File" + i + "=" + char('a' + n) + ".mp3\n";
        if (!title.isNull()) inFile += "Title" + i + "=" + title + "\n";
        if (length) inFile += "Length" + i + "=" + length + "\n";
        return Row{inFile, QByteArray(counted) + title + "\r\n" + deep + "/" + char('a' + n) + ".mp3\r\n", written};
    };
    const struct {
        const char* shape;
        const char* file;
        QByteArray start, end;
        std::function<std::vector<Row>(const QByteArray& fill)> rows;
    } lists[] = {
        {"M3U", "x.m3u", "#EXTM3U\n", "",
         [&m3u](const QByteArray& fill) {
             return std::vector<Row>{
                 m3u("#EXTINF:5", "#EXTINF:5,", 'a'),
                 m3u("#EXTINF:1e6,B", "#EXTINF:1000000,B", 'b'),
                 m3u("#EXTINF:3e3,C", "#EXTINF:3000,C", 'c'),
                 m3u("   #EXTINF:5,D", "#EXTINF:5,D", 'd'),
                 m3u("#EXTINF:185 tvg-id=\"e\" group-title=\"E\",E", "#EXTINF:185,E", 'e'),
                 m3u("#EXTINF:-1,F", "#EXTINF:2147483647,F", 'f', false),
                 m3u("", "#EXTINF:2147483647,g.mp3", 'g', false),
                 {"#EXTINF:5," + fill + "\n/music/h.mp3\n", "#EXTINF:5," + fill + "\r\n/music/h.mp3\r\n", true}};
         }},
        {"PLS", "x.pls", "[playlist]\n", "NumberOfEntries=4\nVersion=2\n",
         [&pls](const QByteArray& fill) {
             return std::vector<Row>{pls(1, "A", "5", "#EXTINF:5,"),
                                     pls(2, QByteArray(), "1e6", "#EXTINF:1000000,"),
                                     pls(3, "C", nullptr, "#EXTINF:2147483647,", false),
                                     pls(4, fill, "5", "#EXTINF:5,")};
         }},
    };
    for (const auto& l : lists) {
        for (const qint64 size : {MostPlaylistFileBytes, MostPlaylistFileBytes + 1}) {
            SCOPED_TRACE(std::string(l.shape) + (size > MostPlaylistFileBytes ? ", a byte past the limit" : ", at the limit"));
            qint64 fixed = 9;
            for (const Row& row : l.rows(QByteArray("")))
                fixed += row.counted.size();
            const std::vector<Row> rows = l.rows(QByteArray(size - fixed, 't'));
            QByteArray file = l.start;
            QByteArray written = "#EXTM3U\r\n";
            qint64 counted = 9;
            std::vector<qsizetype> leftOut;
            for (size_t i = 0; i < rows.size(); ++i) {
                file += rows[i].inFile;
                counted += rows[i].counted.size();
                if (rows[i].written)
                    written += rows[i].counted;
                else
                    leftOut.push_back(qsizetype(i));
            }
            file += l.end;
            ASSERT_EQ(counted, size);
            ASSERT_LE(file.size(), MostPlaylistFileBytes);
            const QString list = QFile::decodeName(deep) + u'/' + QString::fromLatin1(l.file);
            TouchFile(list, file);
            QString why;
            const std::optional<QByteArray> bytes = ReadPlaylistBytes(list, &why);
            if (size > MostPlaylistFileBytes) {
                EXPECT_FALSE(bytes);
                const QString told = QStringLiteral(" it holds more than a playlist may (at most %1)")
                                         .arg(platform::SizeTexts(size, MostPlaylistFileBytes).limit);
                EXPECT_TRUE(why.contains(told)) << why.left(400).toStdString();
                continue;
            }
            ASSERT_TRUE(bytes) << why.left(400).toStdString();
            const PlaylistEntries entries = ReadPlaylist(list, *bytes);
            ASSERT_EQ(entries.size(), rows.size());
            const M3uText text = M3uBytes(entries);
            std::vector<qsizetype> noLength;
            for (const LeftOutRow& row : text.leftOut) {
                EXPECT_EQ(row.why, LeftOutWhy::NoLength);
                noLength.push_back(row.row);
            }
            EXPECT_EQ(noLength, leftOut);
            EXPECT_EQ(text.bytes.size(), written.size());
            EXPECT_TRUE(text.bytes == written);
        }
    }
}

// A PLS is counted as the rows it is written as, two lines each, the path in full: the Length
// line of an entry is no line of the list written, and a PLS of songs beside it in a deep folder
// is counted with the folder's path once a row, not once a line. At the limits it is read and
// written whole; past them it is refused with the reason.
TEST(ListBytes, APlsIsCountedAsItsRowsAreWritten) {
    QTemporaryDir dir;
    // Four folders of 250 bytes: a path of more than 1,000 bytes.
    QString deep = dir.path();
    for (int i = 0; i < 4; ++i)
        deep += u'/' + QString(250, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    constexpr qsizetype Rows = MostPlaylistLines / 2 - 1; // two lines each, and the header
    // `entries` PLS entries of a File line, and a Title line (`titled`) and a Length line.
    const auto pls = [](qsizetype entries, bool titled) {
        QByteArray bytes = "[playlist]\r\n";
        for (qsizetype i = 1; i <= entries; ++i) {
            const QByteArray n = QByteArray::number(i);
            bytes += "File" + n + "=song " + n + ".mp3\r\n";
            if (titled) bytes += "Title" + n + "=Song " + n + "\r\n";
            bytes += "Length" + n + "=5\r\n";
        }
        return bytes + "NumberOfEntries=" + QByteArray::number(entries) + "\r\nVersion=2\r\n";
    };
    const struct {
        const char* shape;
        QString folder;
        QByteArray bytes;
        qsizetype rows; // 0: refused
        qint64 lines;   // as written
    } cases[] = {
        {"249,999 entries of a File and a Length line", dir.path(), pls(Rows, false), Rows, 2 * Rows + 1},
        {"250,000 entries of a File and a Length line", dir.path(), pls(Rows + 1, false), 0, 2 * Rows + 3},
        {"25,000 entries in a folder whose path is 1,004 bytes", deep, pls(25'000, true), 25'000, 50'001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = QDir(c.folder).filePath(QStringLiteral("list.pls"));
        TouchFile(list, c.bytes);
        QString why;
        const std::optional<QByteArray> bytes = ReadPlaylistBytes(list, &why);
        if (c.rows == 0) {
            EXPECT_FALSE(bytes);
            // A host counts songs: two lines a song under the "#EXTM3U" line.
            EXPECT_TRUE(why.contains(QStringLiteral(" it holds more songs than a playlist may (at most 249,999 songs)")))
                << why.toStdString();
            continue;
        }
        ASSERT_TRUE(bytes) << why.toStdString();
        const PlaylistEntries entries = ReadPlaylist(list, *bytes);
        ASSERT_EQ(qsizetype(entries.size()), c.rows);
        const M3uText written = M3uBytes(entries);
        EXPECT_TRUE(written.leftOut.empty()) << written.leftOut.size() << " rows left out";
        EXPECT_EQ(written.bytes.count("\r\n"), c.lines);
    }
}

} // namespace
} // namespace canterel
