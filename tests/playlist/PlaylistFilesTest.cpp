#include "playlist/PlaylistFiles.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "platform/text/SizeText.h"

#include "support/FileSizeLimit.h"
#include "support/ForeignName.h"
#include "support/QtWarnings.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace canterel {

// A row as a failed check shows it.
static void PrintTo(const PlaylistEntry& entry, std::ostream* os) {
    *os << '{' << entry.text.toStdString() << " | " << entry.time.toStdString() << " | "
        << entry.path.toStdString() << '}';
}

namespace {

// A path line as the list keeps it when it names nothing: its bytes.
QString Bytes(const QByteArray& path) {
    return platform::PathOfBytes(path);
}

void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The reason a list is refused as soon as its rows pass a limit: as the writer would write it,
// more lines than a list may have are told in songs, as a host counts them (two lines a song under
// the "#EXTM3U" line); too many bytes in MiB, as every refusal gives them.
QString TooLarge(const QString& path, qint64 lines) {
    if (lines > MostPlaylistLines)
        return QStringLiteral("%1: it holds more songs than a playlist may (at most 249,999 songs)").arg(path);
    const platform::SizeOverLimit texts = platform::SizeTexts(MostPlaylistFileBytes, MostPlaylistFileBytes);
    return QStringLiteral("%1: as a playlist is written (an \"#EXTM3U\" line first, an \"#EXTINF\" "
                          "line above each bare path, every path in full, CR LF after every line, "
                          "UTF-8) it holds more than a playlist may (at most %2)")
        .arg(path, texts.limit);
}

// Each line of a list costs its work and memory however short it is: a file of more lines than
// any list file holds (three a row in a PLS, and comments) is refused unread, with the reason,
// whatever ends its lines. Lines the writer does not write (comments) count only so.
TEST(PlaylistLines, AFileOfMoreLinesThanAnyPlaylistIsRefused) {
    QTemporaryDir dir;
    const QByteArray header = "#EXTM3U\n";
    constexpr qint64 N = MostListFileLines;
    const struct {
        const char* shape;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"the most lines", header + QByteArray("#\n").repeated(N - 1), true},
        {"one more", header + QByteArray("#\n").repeated(N - 1) + "#", false},
        {"lone CRs", QByteArray(N + 1, '\r'), false},
        {"CR LF, the most", "#EXTM3U\r\n" + QByteArray("#\r\n").repeated(N - 1), true},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("list.m3u"));
        Touch(path, c.bytes);
        QString why;
        EXPECT_EQ(ReadPlaylistBytes(path, &why).has_value(), c.read) << c.shape;
        EXPECT_EQ(why, c.read ? QString()
                              : QStringLiteral("%1: it holds more than %2 lines: no playlist holds so many")
                                    .arg(path)
                                    .arg(N))
            << c.shape;
    }
}

TEST(PlaylistTimes, TimeToSecondsTable) {
    const struct {
        const char* time;
        const char* seconds;
    } cases[] = {{"03:05", "185"},   {"3:05", "185"},    {"100:00", "6000"}, {"00:59", "59"},
                 {"1:02:03", "63"},  {"3", "180"},       {"", "00:00"},      {"abc", "00:00"},
                 {"600:00", "36000"}, {"35791394:07", "2147483647"}, {"35791395:00", "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeToSeconds(QString::fromLatin1(c.time)), QString::fromLatin1(c.seconds)) << c.time;
}

TEST(PlaylistTimes, FormatSecondsTable) {
    const struct {
        const char* seconds;
        const char* time;
    } cases[] = {{"185", "03:05"}, {"59", "00:59"},      {"6000", "100:00"}, {"0", "00:00"},
                 {"x", "00:00"},   {"184.5", "03:04"},   {"185.5", "03:06"}, {"-1", ""},
                 {"40000", "666:40"}, {" 7 ", "00:07"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatSeconds(QString::fromLatin1(c.seconds)), QString::fromLatin1(c.time)) << c.seconds;
}

TEST(PlaylistLines, EveryLineEndIsALineEnd) {
    EXPECT_EQ(PlaylistLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(PlaylistLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(PlaylistLines("\xEF\xBB\xBF#EXTM3U\n"), QStringList({"#EXTM3U"}));
    EXPECT_EQ(PlaylistLines("caf\xC3\xA9"), QStringList({QStringLiteral("café")}));
    EXPECT_EQ(PlaylistLines("#caf\xE9"), QStringList({QStringLiteral("#café")})) << "windows-1252";
    EXPECT_EQ(PlaylistLines("#caf\xE9\r\n#\xC5\xBC"), QStringList({QStringLiteral("#café"), QStringLiteral("#Å¼")}))
        << "the whole file in one encoding";
    // A path that names nothing keeps its bytes, whatever its file's encoding.
    EXPECT_EQ(PlaylistLines("caf\xE9\r\n\xC5\xBC"), QStringList({QStringLiteral("caf") + QChar(0xDCE9), QStringLiteral("ż")}));
}

// A list in the code page, as lists are written on Windows (CR LF, the letters' bytes in
// windows-1252, or windows-1250 with the Polish user interface), reads in that code page, also
// the rows whose bytes happen to be valid UTF-8 ("\xC9\x92" is "É’", "\xD3\xA3" is "ÓŁ"): the file
// is not UTF-8 as a whole, and it is no list this program wrote. Its paths, which name nothing
// here, keep their bytes.
TEST(PlaylistLines, ACodePageListReadsInItsCodePageWhereItsBytesLookLikeUtf8) {
    const struct {
        const char* shape;
        bool polish;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"windows-1252, full paths", false,
         "#EXTM3U\r\n#EXTINF:185,CAF\xC9\x92S\r\nC:\\Music\\CAF\xC9\x92S.mp3\r\n"
         "#EXTINF:200,B\xC4R\r\nC:\\Music\\B\xC4R.mp3\r\n",
         {"#EXTM3U", "#EXTINF:185,CAFÉ’S", Bytes("C:\\Music\\CAF\xC9\x92S.mp3"), "#EXTINF:200,BÄR",
          Bytes("C:\\Music\\B\xC4R.mp3")}},
        {"windows-1252, bare names", false,
         "#EXTM3U\r\n#EXTINF:185,CAF\xC9\x92S\r\nCAF\xC9\x92S.mp3\r\n#EXTINF:200,B\xC4R\r\nB\xC4R.mp3\r\n",
         {"#EXTM3U", "#EXTINF:185,CAFÉ’S", Bytes("CAF\xC9\x92S.mp3"), "#EXTINF:200,BÄR", Bytes("B\xC4R.mp3")}},
        {"windows-1252, only a full path is not UTF-8", false,
         "#EXTM3U\r\n#EXTINF:185,CAF\xC9\x92S\r\nCAF\xC9\x92S.mp3\r\n#EXTINF:200,Bar\r\nC:\\Music\\B\xC4R.mp3\r\n",
         {"#EXTM3U", "#EXTINF:185,CAFÉ’S", Bytes("CAF\xC9\x92S.mp3"), "#EXTINF:200,Bar", Bytes("C:\\Music\\B\xC4R.mp3")}},
        {"windows-1250, Polish", true,
         "#EXTM3U\r\n#EXTINF:61,ST\xD3\xA3\r\nST\xD3\xA3.mp3\r\n#EXTINF:62,\xA3\xF3" "d\x9F\r\n\xA3\xF3" "d\x9F.mp3\r\n",
         {"#EXTM3U", "#EXTINF:61,STÓŁ", Bytes("ST\xD3\xA3.mp3"), "#EXTINF:62,Łódź", Bytes("\xA3\xF3" "d\x9F.mp3")}},
        {"windows-1250, no header", true, "#EXTINF:61,ST\xD3\xA3\r\nST\xD3\xA3.mp3\r\n#EXTINF:62,\xA3\xF3" "d\x9F\r\n",
         {"#EXTINF:61,STÓŁ", Bytes("ST\xD3\xA3.mp3"), "#EXTINF:62,Łódź"}},
        {"PLS, windows-1252", false, "[playlist]\r\nFile1=CAF\xC9\x92S.mp3\r\nTitle1=B\xC4R\r\n",
         {"[playlist]", "File1=" + Bytes("CAF\xC9\x92S.mp3"), "Title1=BÄR"}},
    };
    for (const auto& c : cases) {
        PolishUI = c.polish;
        const bool pls = c.bytes.startsWith("[playlist]");
        EXPECT_EQ(PlaylistLines(c.bytes, false, QString(), pls), c.lines) << c.shape;
    }
    PolishUI = false;
}

// A list this program wrote is UTF-8 but for the path line of a song there under a name that is
// not UTF-8, which holds the name's bytes on disk: its UTF-8 lines read as UTF-8 (also those
// whose bytes a code page would read otherwise), and that path line as those bytes, kept whole;
// once no file has those bytes (the song renamed in UTF-8, say), its name reads in the code page
// where that names the song, and keeps its bytes where nothing does (the song gone, its drive
// away).
TEST(PlaylistLines, AListThisProgramWroteReadsAsUtf8BesideANameInItsBytes) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    Touch(source);
    const test::CopyUnderName latin1(source, dir.path(), "caf\xE9.mp3");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(dir.path());
    const struct {
        const char* shape;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a full path", "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n" + folder + "/caf\xE9.mp3\r\n"
                        "#EXTINF:7,CAF\xC3\x89\xE2\x80\x99S\r\n" + folder + "/CAF\xC9\x92S.mp3\r\n",
         {"#EXTM3U", "#EXTINF:10,Café", latin1.kept(), "#EXTINF:7,CAFÉ’S", dir.path() + "/CAFɒS.mp3"}},
        {"a bare name beside the list", "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\ncaf\xE9.mp3\r\n"
                                        "#EXTINF:61,ST\xC3\x93\xC5\x81\r\nST\xC3\x93\xC5\x81.mp3\r\n",
         {"#EXTM3U", "#EXTINF:10,Café", QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".mp3"), "#EXTINF:61,STÓŁ", "STÓŁ.mp3"}},
        {"a song gone", "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n/m\xC3\xBAsica/caf\xE9.mp3\r\n",
         {"#EXTM3U", "#EXTINF:10,Café", Bytes("/m\xC3\xBAsica/caf\xE9.mp3")}},
    };
    for (const bool polish : {false, true}) {
        PolishUI = polish;
        for (const auto& c : cases)
            EXPECT_EQ(PlaylistLines(c.bytes, false, dir.path()), c.lines) << c.shape << (polish ? ", Polish" : "");
    }
    PolishUI = false;
}

// A path line names a song file. A list is read in one encoding, its titles too, but a path line
// whose reading names nothing on disk is the file its other reading names when that one is there
// (the code page in a UTF-8 list; UTF-8, or the name's bytes, in a code-page one). A list written
// here reads as UTF-8 whatever its line ends, and so does one behind a UTF-8 byte order mark, a
// line of which that is not UTF-8 reading in the code page.
TEST(PlaylistReaders, APathLineIsTheFileThatIsThereUnderEitherReading) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    for (const char* name : {"Café.mp3", "CAFÉ’S.mp3", "STÓŁ.mp3", "source"}) Touch(at(name));
    const test::CopyUnderName latin1(at("source"), dir.path(), "caf\xE9.mp3");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(dir.path());
    struct Row {
        const char* text;
        QString path;
    };
    const auto ownList = [&folder](const QByteArray& end) {
        return "#EXTM3U" + end + "#EXTINF:16,Caf\xC3\xA9" + end + folder + "/caf\xE9.mp3" + end +
               "#EXTINF:16,CAF\xC3\x89\xE2\x80\x99S" + end + folder + "/CAF\xC3\x89\xE2\x80\x99S.mp3" + end;
    };
    const struct {
        const char* shape;
        bool polish;
        const char* file;
        QByteArray bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"windows-1252 in the writer's shape, plain titles", false, "cp.m3u",
         "#EXTM3U\r\n#EXTINF:16,Artist - Cafe\r\nCaf\xE9.mp3\r\n#EXTINF:16,Artist - Cafes\r\nCAF\xC9\x92S.mp3\r\n",
         {{"Artist - Cafe", at("Café.mp3")}, {"Artist - Cafes", at("CAFÉ’S.mp3")}}},
        {"windows-1250 in the writer's shape, Polish", true, "pl.m3u", "#EXTM3U\r\n#EXTINF:16,Stol\r\nST\xD3\xA3.mp3\r\n",
         {{"Stol", at("STÓŁ.mp3")}}},
        {"windows-1252 with an accented title", false, "title.m3u",
         "#EXTM3U\r\n#EXTINF:16,Caf\xE9\r\nCaf\xE9.mp3\r\n#EXTINF:16,Cafes\r\nCAF\xC9\x92S.mp3\r\n",
         {{"Café", at("Café.mp3")}, {"Cafes", at("CAFÉ’S.mp3")}}},
        {"windows-1252 naming a song there by its bytes", false, "bytes.m3u", "#EXTINF:16,Caf\xE9\r\ncaf\xE9.mp3\r\n",
         {{"Café", latin1.kept()}}},
        {"written here, as the writer before wrote it", false, "own.m3u", ownList("\r\n"),
         {{"Café", latin1.kept()}, {"CAFÉ’S", at("CAFÉ’S.mp3")}}},
        {"written here, its line ends turned into LF", false, "lf.m3u", ownList("\n"),
         {{"Café", latin1.kept()}, {"CAFÉ’S", at("CAFÉ’S.mp3")}}},
        {"a UTF-8 byte order mark, one title in ISO-8859-1", false, "bom.m3u",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:16,caf\xC3\xA9\r\nCaf\xC3\xA9.mp3\r\n#EXTINF:16,B\xE4r\r\nCAF\xC3\x89\xE2\x80\x99S.mp3\r\n",
         {{"café", at("Café.mp3")}, {"Bär", at("CAFÉ’S.mp3")}}},
        {"UTF-8 naming a song there only in windows-1252", false, "utf8.m3u8",
         "#EXTM3U\n#EXTINF:16,Caf\xC3\xA9\ncaf\xC3\xA9.mp3\n", {{"Café", at("café.mp3")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        PolishUI = c.polish;
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        Touch(list, c.bytes);
        PlaylistEntries rows;
        for (const Row& row : c.rows)
            rows.push_back({QString::fromUtf8(row.text), QStringLiteral("00:16"), row.path});
        EXPECT_EQ(ReadPlaylistFile(list), rows) << "as Load Playlist reads it";
        const PlaylistEntries saved =
            ReadSavedM3u(PlaylistLines(c.bytes, list.endsWith(u'8'), dir.path()), dir.path());
        EXPECT_EQ(saved, rows) << "as the saved list";
        const M3uText written = M3uBytes(saved);
        EXPECT_TRUE(written.leftOut.empty());
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(written.bytes, false, dir.path()), dir.path()), rows) << "written back";
    }
    PolishUI = false;
}

TEST(PlaylistWriter, WritesExtendedM3uBytes) {
    const PlaylistEntries entries = {
        {QStringLiteral("Artist - Song"), QStringLiteral("03:05"), QStringLiteral("/music/a.mp3")},
        {QStringLiteral("No time"), QString(), QStringLiteral("/music/b.mp3")},
        {QStringLiteral("Deeper"), QStringLiteral("100:00"), QStringLiteral("/music/rock/c.mp3")},
        {QStringLiteral("Other case"), QStringLiteral("00:01"), QStringLiteral("/Music/d.mp3")},
        {QStringLiteral("Zażółć"), QStringLiteral("0:07"), QStringLiteral("/music/e.ogg")},
    };
    const M3uText text = M3uBytes(entries, QStringLiteral("/music/"));
    EXPECT_EQ(text.bytes,
              QByteArray("#EXTM3U\r\n"
                         "#EXTINF:185,Artist - Song\r\na.mp3\r\n"
                         "#EXTINF:6000,Deeper\r\n/music/rock/c.mp3\r\n"
                         "#EXTINF:1,Other case\r\n/Music/d.mp3\r\n"
                         "#EXTINF:7,Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\ne.ogg\r\n"));
    ASSERT_EQ(text.leftOut.size(), 1u);
    EXPECT_EQ(text.leftOut[0].row, 1);
    EXPECT_EQ(text.leftOut[0].why, LeftOutWhy::NoLength);
    EXPECT_EQ(M3uBytes({{QStringLiteral("t"), QString(), QStringLiteral("/p")}}).bytes, QByteArray("#EXTM3U\r\n"));
}

TEST(PlaylistWriter, WriteReplacesTheFileWholeAndReadsBack) {
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("song.mp3"));
    Touch(song);
    const QString list = dir.filePath(QStringLiteral("list.m3u"));
    Touch(list, QByteArray(5000, 'z'));
    ASSERT_TRUE(WriteM3u(list, {{QStringLiteral("Song"), QStringLiteral("03:05"), song}}).result.ok);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, ("#EXTM3U\r\n#EXTINF:185,Song\r\n" + song + "\r\n").toUtf8());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";

    const PlaylistEntries back = ReadSavedM3u(PlaylistLines(bytes), dir.path());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (PlaylistEntry{QStringLiteral("Song"), QStringLiteral("03:05"), song}));

    EXPECT_FALSE(WriteM3u(dir.filePath(QStringLiteral("missing/list.m3u")), {}).result.ok);
}

// A row is written only as the saved list's reader takes it back; one whose text or path a line
// cannot hold as it is (written whole, or as a bare name beside the list) is left out, with why.
TEST(PlaylistWriter, RowsThatWouldReadBackOtherwiseAreLeftOut) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const struct {
        const char* shape;
        QString text;
        QString name;
        bool bare; // written as a bare name beside the list
        bool written;
    } cases[] = {
        {"a line break in the name", "new", "new\nline.mp3", false, false},
        {"a lone CR in the name", "cr", "a\rb.mp3", false, false},
        {"a line break in the text", "new\nline", "a.mp3", false, false},
        {"a CR LF in the text", "two\r\nlines", "a.mp3", true, false},
        {"a backslash in the name", "b", "a\\b.mp3", false, false},
        {"a blank at the end of the name", "c", "c.mp3 ", false, false},
        {"a blank before a bare name", "d", " d.mp3", true, false},
        {"a blank before the name in a full path", "d", " d.mp3", false, true},
        {"a NUL in the name", "e", QStringLiteral("e") + QChar(0) + QStringLiteral("f.mp3"), false, false},
        {"a bare name that reads as a directive", "f", "#1.mp3", true, false},
        {"the same name in a full path", "f", "#1.mp3", false, true},
        {"blanks around the text", "  Song  ", "s.mp3", false, true},
        {"a comma and a colon in the text", "A, B: C", "s.mp3", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const PlaylistEntry entry{c.text, QStringLiteral("00:16"), folder + c.name};
        if (!c.name.contains(QChar(0))) Touch(entry.path);
        const M3uText text = M3uBytes({entry}, c.bare ? folder : QString());
        if (!c.written) {
            EXPECT_EQ(text.bytes, QByteArray("#EXTM3U\r\n"));
            ASSERT_EQ(text.leftOut.size(), 1u);
            EXPECT_EQ(text.leftOut[0].row, 0);
            EXPECT_EQ(text.leftOut[0].why, LeftOutWhy::NotAsItIs);
            continue;
        }
        EXPECT_TRUE(text.leftOut.empty());
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(text.bytes), dir.path()), PlaylistEntries{entry});
    }
}

// A song there under a name that is not UTF-8 (an old collection's Latin-1 "caf\xE9.mp3") keeps
// its row in the saved list, and is written back with its name's bytes on disk, beside the UTF-8
// lines of the other rows, which read back as they are: the list comes back byte for byte. Its
// row keeps the bytes of that file's name, also when a UTF-8 "café.mp3" is there too.
TEST(PlaylistWriter, ASongNamedInAnotherCodePageIsKeptAndWrittenBackAsItsBytes) {
    for (const bool utf8Too : {false, true}) {
        SCOPED_TRACE(utf8Too ? "beside a UTF-8 café.mp3" : "alone");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source"));
        Touch(source);
        const test::CopyUnderName latin1(source, dir.path(), "caf\xE9.mp3");
        ASSERT_FALSE(latin1.path().isEmpty());
        if (utf8Too) Touch(dir.filePath(QStringLiteral("café.mp3")));
        Touch(dir.filePath(QStringLiteral("żółw.mp3")));
        Touch(dir.filePath(QStringLiteral("CAFÉ’S.mp3")));
        const QByteArray folder = QFile::encodeName(dir.path());
        // As the writer before this one wrote it.
        const QByteArray saved = "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n" + folder +
                                 "/caf\xE9.mp3\r\n#EXTINF:5,\xC5\xBC\xC3\xB3\xC5\x82w\r\n" + folder +
                                 "/\xC5\xBC\xC3\xB3\xC5\x82w.mp3\r\n#EXTINF:7,CAF\xC3\x89\xE2\x80\x99S\r\n" +
                                 folder + "/CAF\xC3\x89\xE2\x80\x99S.mp3\r\n";
        const PlaylistEntries entries = ReadSavedM3u(PlaylistLines(saved), dir.path());
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0], (PlaylistEntry{QStringLiteral("Café"), QStringLiteral("00:10"), latin1.kept()}));
        EXPECT_EQ(entries[1].text, QStringLiteral("żółw"));
        EXPECT_EQ(entries[2], (PlaylistEntry{QStringLiteral("CAFÉ’S"), QStringLiteral("00:07"),
                                             dir.filePath(QStringLiteral("CAFÉ’S.mp3"))}));
        const QStringList foreign = ForeignNamedSongs(entries);
        ASSERT_EQ(foreign.size(), 1);
        EXPECT_TRUE(foreign[0].contains(QStringLiteral("\"caf\\xE9.mp3\", is not UTF-8"))) << foreign[0].toStdString();

        const M3uText back = M3uBytes(entries);
        EXPECT_EQ(back.bytes, saved);
        EXPECT_TRUE(back.leftOut.empty());
        const QByteArray bare = "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\ncaf\xE9.mp3\r\n"
                                "#EXTINF:5,\xC5\xBC\xC3\xB3\xC5\x82w\r\n\xC5\xBC\xC3\xB3\xC5\x82w.mp3\r\n"
                                "#EXTINF:7,CAF\xC3\x89\xE2\x80\x99S\r\nCAF\xC3\x89\xE2\x80\x99S.mp3\r\n";
        EXPECT_EQ(M3uBytes(entries, dir.path() + u'/').bytes, bare) << "a bare name beside the list";
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(bare, false, dir.path()), dir.path()), entries) << "read back from the bare names";
        // The row keeps the name's bytes, and is written as them without a look at the disk.
        EXPECT_EQ(M3uBytes({{QStringLiteral("Café"), QStringLiteral("00:10"), latin1.kept()}}).bytes,
                  "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n" + folder + "/caf\xE9.mp3\r\n");
    }
}

// A song whose name the saved list holds in its bytes, renamed in UTF-8 since (as the program
// tells the user to), keeps its row under its new name.
TEST(PlaylistWriter, ASongRenamedInUtf8SinceKeepsItsRow) {
    QTemporaryDir dir;
    const QString cafe = dir.filePath(QStringLiteral("café.mp3"));
    Touch(cafe);
    const QByteArray folder = QFile::encodeName(dir.path());
    const PlaylistEntries entries =
        ReadSavedM3u(PlaylistLines("#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n" + folder + "/caf\xE9.mp3\r\n"), dir.path());
    EXPECT_EQ(entries, PlaylistEntries({{QStringLiteral("Café"), QStringLiteral("00:10"), cafe}}));
    EXPECT_EQ(M3uBytes(entries).bytes, "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n" + cafe.toUtf8() + "\r\n");
}

// A row is written back as it was read. A UTF-8 row of an ".m3u8" whose song is there only under
// its windows-1252 name is written in UTF-8: once the song is renamed in UTF-8, as the program
// advises, the list written names it. A row read from a name's bytes on disk keeps those bytes.
TEST(PlaylistWriter, ARowIsWrittenBackAsItWasRead) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    Touch(source);
    const test::CopyUnderName latin1(source, dir.path(), "caf\xE9.mp3");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(dir.path());
    const struct {
        const char* file;
        QByteArray bytes;
        QByteArray pathLine; // as written back
    } cases[] = {
        {"utf8.m3u8", "#EXTM3U\r\n#EXTINF:16,Caf\xC3\xA9\r\ncaf\xC3\xA9.mp3\r\n", folder + "/caf\xC3\xA9.mp3"},
        {"cp.m3u", "#EXTM3U\r\n#EXTINF:16,Caf\xE9\r\ncaf\xE9.mp3\r\n", folder + "/caf\xE9.mp3"},
    };
    const QString out = dir.filePath(QStringLiteral("out.m3u"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        Touch(list, c.bytes);
        const PlaylistEntries entries = ReadPlaylistFile(list);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(ForeignNamedSongs(entries).size(), 1) << "the song cannot be opened by the row";
        ASSERT_TRUE(WriteM3u(out, entries).result.ok);
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "#EXTM3U\r\n#EXTINF:16,Caf\xC3\xA9\r\n" + c.pathLine + "\r\n");
    }
    const QByteArray renamed = folder + "/caf\xC3\xA9.mp3";
    ASSERT_EQ(::rename((folder + "/caf\xE9.mp3").constData(), renamed.constData()), 0);
    ASSERT_TRUE(WriteM3u(out, ReadPlaylistFile(dir.filePath(QStringLiteral("utf8.m3u8")))).result.ok);
    const PlaylistEntries back = ReadPlaylistFile(out);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].path, dir.filePath(QStringLiteral("café.mp3")));
    EXPECT_TRUE(QFileInfo(back[0].path).isFile()) << "the list written names the song renamed in UTF-8";
}

// A row without a text (other programs write "#EXTINF:16," and PLS entries without a title) is
// written, and reads back as it is, with its time; only a row without a time is left out as
// having no length.
TEST(PlaylistWriter, ARowWithoutATextIsWrittenAndReadsBack) {
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("e.mp3"));
    Touch(song);
    const PlaylistEntry untitled{QString(), QStringLiteral("00:16"), song};
    const M3uText text = M3uBytes({untitled});
    EXPECT_EQ(text.bytes, "#EXTM3U\r\n#EXTINF:16,\r\n" + song.toUtf8() + "\r\n");
    EXPECT_TRUE(text.leftOut.empty());
    EXPECT_EQ(ReadSavedM3u(PlaylistLines(text.bytes), dir.path()), PlaylistEntries{untitled});
    EXPECT_EQ(ReadM3uList(PlaylistLines(text.bytes), dir.path()), PlaylistEntries{untitled});

    const struct {
        const char* file;
        QByteArray bytes;
    } lists[] = {
        {"e.m3u", "#EXTM3U\r\n#EXTINF:16,\r\ne.mp3\r\n"},
        {"e.pls", "[playlist]\r\nFile1=e.mp3\r\nLength1=16\r\nNumberOfEntries=1\r\n"},
    };
    for (const auto& list : lists) {
        const QString path = dir.filePath(QString::fromLatin1(list.file));
        Touch(path, list.bytes);
        const PlaylistEntries entries = ReadPlaylistFile(path);
        EXPECT_EQ(entries, PlaylistEntries{untitled}) << list.file;
        const M3uText written = M3uBytes(entries);
        EXPECT_TRUE(written.leftOut.empty()) << list.file;
        EXPECT_EQ(ReadSavedM3u(PlaylistLines(written.bytes), dir.path()), entries) << list.file;
    }

    const M3uText missing = M3uBytes({{QStringLiteral("No time"), QString(), song},
                                      {QString(), QString(), song},
                                      {QStringLiteral("No path"), QStringLiteral("00:16"), QString()}});
    EXPECT_EQ(missing.bytes, QByteArray("#EXTM3U\r\n"));
    ASSERT_EQ(missing.leftOut.size(), 3u);
    EXPECT_EQ(missing.leftOut[0].why, LeftOutWhy::NoLength);
    EXPECT_EQ(missing.leftOut[1].why, LeftOutWhy::NoLength);
    EXPECT_EQ(missing.leftOut[2].why, LeftOutWhy::NotAsItIs);
}

// What is written is read whole: a row that would take the file past the readers' limits (64 MiB,
// 500,000 lines) is left out with why, and the rows after it that fit are written. A list the
// start read at the limits grows when it is written with CR LF and a last line end.
TEST(PlaylistWriter, TheFileWrittenStaysWithinTheReadersLimits) {
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("s.mp3"));
    Touch(song);
    const QString list = dir.filePath(QStringLiteral("Canterel.ini"));
    const auto readBack = [&list](const PlaylistEntries& entries) {
        const M3uWrite written = WriteM3u(list, entries);
        EXPECT_TRUE(written.result.ok);
        QString why;
        const std::optional<QByteArray> bytes = ReadPlaylistBytes(list, &why);
        EXPECT_TRUE(bytes) << why.toStdString();
        const PlaylistEntries back = bytes ? ReadSavedM3u(PlaylistLines(*bytes), QString()) : PlaylistEntries();
        EXPECT_EQ(back.size() + written.leftOut.size(), entries.size());
        for (const LeftOutRow& row : written.leftOut) EXPECT_EQ(row.why, LeftOutWhy::PastLimits);
        return std::make_pair(back, written.leftOut);
    };
    {
        SCOPED_TRACE("one row of 64 MiB, CR LF");
        const QByteArray head = "#EXTM3U\r\n#EXTINF:16,";
        const QByteArray tail = "\r\n" + song.toUtf8();
        const QByteArray bytes = head + QByteArray(MostPlaylistFileBytes - head.size() - tail.size(), 'x') + tail;
        const PlaylistEntries entries = ReadSavedM3u(PlaylistLines(bytes), QString());
        ASSERT_EQ(entries.size(), 1u);
        const auto [back, leftOut] = readBack(entries);
        EXPECT_EQ(back.size(), 0u);
        ASSERT_EQ(leftOut.size(), 1u);
    }
    {
        SCOPED_TRACE("20,000 rows of 64 MiB, LF");
        constexpr int Rows = 20'000;
        const QByteArray fixed = "#EXTINF:16,\n" + song.toUtf8() + '\n';
        const qsizetype textSize = (MostPlaylistFileBytes - 8) / Rows - fixed.size();
        QByteArray bytes = "#EXTM3U\n";
        bytes.reserve(MostPlaylistFileBytes);
        for (int i = 0; i < Rows; ++i) {
            const QByteArray text = QByteArray::number(i).leftJustified(textSize, '-');
            bytes += "#EXTINF:16," + text + '\n' + song.toUtf8() + '\n';
        }
        bytes.insert(8 + 11, QByteArray(MostPlaylistFileBytes - bytes.size(), '+'));
        ASSERT_EQ(bytes.size(), MostPlaylistFileBytes);
        const PlaylistEntries entries = ReadSavedM3u(PlaylistLines(bytes), QString());
        ASSERT_EQ(entries.size(), size_t(Rows));
        const auto [back, leftOut] = readBack(entries);
        ASSERT_FALSE(leftOut.empty());
        EXPECT_EQ(leftOut.front().row, qsizetype(back.size())) << "the rows up to the limit are written";
        EXPECT_TRUE(std::equal(back.begin(), back.end(), entries.begin()));
    }
    {
        SCOPED_TRACE("more rows than lines a list may hold");
        const PlaylistEntries entries(MostPlaylistLines / 2 + 1, {QStringLiteral("S"), QStringLiteral("00:01"), song});
        const auto [back, leftOut] = readBack(entries);
        EXPECT_EQ(back.size(), size_t(MostPlaylistLines / 2 - 1)) << "the header is a line too";
        EXPECT_EQ(leftOut.size(), 2u);
    }
}

// What is read is written back whole: a list is read only when its lines, written as the writer
// writes them (CR LF after every line, the last one too), stay within the limits. A list at the
// limits so counted reads and comes back byte for byte (its line ends CR LF); one that would grow
// past them, by its missing last line end or its LF line ends, is refused with the reason.
TEST(PlaylistWriter, AListReadAtTheLimitsIsWrittenBackWhole) {
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("s.mp3"));
    Touch(song);
    const QString list = dir.filePath(QStringLiteral("Canterel.ini"));
    const QByteArray path = song.toUtf8();
    // `rows` rows filling the file to `size` bytes, their lines ended by `end`.
    const auto listOf = [&path](int rows, qint64 size, const QByteArray& end) {
        const QByteArray fixed = "#EXTINF:16," + end + path + end;
        const qint64 text = (size - 7 - end.size()) / rows - fixed.size();
        QByteArray bytes = "#EXTM3U" + end;
        bytes.reserve(size);
        for (int i = 0; i < rows; ++i)
            bytes += "#EXTINF:16," + QByteArray::number(i).leftJustified(text, '-') + end + path + end;
        bytes.insert(7 + end.size() + 11, QByteArray(size - bytes.size(), '+'));
        return bytes;
    };
    constexpr int Rows = 20'000;
    const qint64 lfGrowth = 2 * Rows + 1; // a CR for each LF
    QByteArray lastLineUnended = listOf(1, MostPlaylistFileBytes + 2, "\r\n");
    lastLineUnended.chop(2);
    // One row in windows-1252 whose text of "\xE9" ("é", two bytes in UTF-8) takes the list to
    // `size` bytes written in UTF-8.
    // (`utf8`: as it is written.)
    const auto codePageRow = [&path](qint64 size, bool utf8) {
        const QByteArray head = "#EXTM3U\r\n#EXTINF:16,";
        const QByteArray tail = "\r\n" + path + "\r\n";
        const qint64 letters = size - head.size() - tail.size();
        const QByteArray e = utf8 ? "\xC3\xA9" : "\xE9";
        return head + QByteArray(letters % 2, 'x') + e.repeated(letters / 2) + tail;
    };
    const struct {
        const char* shape;
        QByteArray bytes;
        qsizetype rows; // 0: refused
        qint64 lines;
        qint64 bytesAsWritten;
        QByteArray written; // when read
    } cases[] = {
        {"a row in windows-1252, 64 MiB in UTF-8", codePageRow(MostPlaylistFileBytes, false), 1, 3,
         MostPlaylistFileBytes, codePageRow(MostPlaylistFileBytes, true)},
        {"a row in windows-1252, past 64 MiB in UTF-8", codePageRow(MostPlaylistFileBytes + 2, false), 0, 3,
         MostPlaylistFileBytes + 2, {}},
        {"one row of 64 MiB, CR LF", listOf(1, MostPlaylistFileBytes, "\r\n"), 1, 3, MostPlaylistFileBytes,
         listOf(1, MostPlaylistFileBytes, "\r\n")},
        {"one row of 64 MiB, the last line unended", lastLineUnended, 0, 3, MostPlaylistFileBytes + 2, {}},
        {"20,000 rows of 64 MiB, LF", listOf(Rows, MostPlaylistFileBytes, "\n"), 0, lfGrowth,
         MostPlaylistFileBytes + lfGrowth, {}},
        {"20,000 rows, LF, 64 MiB as written", listOf(Rows, MostPlaylistFileBytes - lfGrowth, "\n"), Rows,
         lfGrowth, MostPlaylistFileBytes, listOf(Rows, MostPlaylistFileBytes, "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Touch(list, c.bytes);
        QString why;
        const std::optional<QByteArray> bytes = ReadPlaylistBytes(list, &why);
        if (c.rows == 0) {
            EXPECT_FALSE(bytes);
            EXPECT_EQ(why, TooLarge(list, c.lines));
            continue;
        }
        ASSERT_TRUE(bytes) << why.toStdString();
        const PlaylistEntries entries = ReadSavedM3u(PlaylistLines(*bytes), dir.path());
        ASSERT_EQ(qsizetype(entries.size()), c.rows);
        const M3uText text = M3uBytes(entries);
        EXPECT_TRUE(text.leftOut.empty());
        EXPECT_EQ(text.bytes.size(), c.bytesAsWritten);
        EXPECT_TRUE(text.bytes == c.written);
    }
}

// A list is counted as the writer writes its rows: a bare path line under the "#EXTINF" line the
// writer adds, a relative path in full. A list of bare paths, or of a relative path, at the limits
// so counted is read and written back whole; one past them is refused with the reason.
TEST(PlaylistWriter, BareAndRelativePathsAreCountedAsTheyAreWritten) {
    const QString mp3 = test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("s.mp3"));
    ASSERT_TRUE(QFile::copy(mp3, song));
    const QString list = dir.filePath(QStringLiteral("list.m3u"));
    constexpr qsizetype Rows = MostPlaylistLines / 2 - 1; // two lines each, and the header
    // One row whose path line "s.mp3" makes `size` bytes written in full: its text fills the rest.
    const auto relativeRow = [&song](qint64 size) {
        const QByteArray head = "#EXTM3U\r\n#EXTINF:16,";
        const QByteArray inFull = "\r\n" + song.toUtf8() + "\r\n";
        return head + QByteArray(size - head.size() - inFull.size(), 'x') + "\r\ns.mp3\r\n";
    };
    const struct {
        const char* shape;
        QByteArray bytes;
        bool saved;     // read as the saved list, else as Load Playlist reads it
        qsizetype rows; // 0: refused
        qint64 lines;   // as written
        qint64 bytesAsWritten;
    } cases[] = {
        {"249,999 bare path lines", QByteArray("s.mp3\n").repeated(Rows), false, Rows, 2 * Rows + 1, 0},
        {"250,000 bare path lines", QByteArray("s.mp3\n").repeated(Rows + 1), false, 0, 2 * Rows + 3, 0},
        {"a relative path, 64 MiB in full", relativeRow(MostPlaylistFileBytes), true, 1, 3, MostPlaylistFileBytes},
        {"a relative path, past 64 MiB in full", relativeRow(MostPlaylistFileBytes + 1), true, 0, 3,
         MostPlaylistFileBytes + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Touch(list, c.bytes);
        QString why;
        const std::optional<QByteArray> bytes = ReadPlaylistBytes(list, &why);
        if (c.rows == 0) {
            EXPECT_FALSE(bytes);
            const QString counted =
                c.bytesAsWritten == 0
                    ? list + QStringLiteral(": it holds more songs than a playlist may (at most 249,999 songs)")
                    : TooLarge(list, c.lines);
            EXPECT_TRUE(why.contains(counted)) << why.toStdString();
            continue;
        }
        ASSERT_TRUE(bytes) << why.toStdString();
        const PlaylistEntries entries =
            c.saved ? ReadSavedM3u(PlaylistLines(*bytes, false, dir.path()), dir.path()) : ReadPlaylist(list, *bytes);
        ASSERT_EQ(qsizetype(entries.size()), c.rows);
        const M3uText text = M3uBytes(entries);
        EXPECT_TRUE(text.leftOut.empty());
        EXPECT_EQ(text.bytes.count("\r\n"), c.lines);
        if (c.bytesAsWritten != 0) {
            EXPECT_EQ(text.bytes.size(), c.bytesAsWritten);
        }
    }
}

// A full disk or a read-only list (even for the administrator) leaves the old list whole, and
// the result says why.
TEST(PlaylistWriter, FailedWriteKeepsTheOldListAndSaysWhy) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.m3u"));
    Touch(list, "old list");
    const PlaylistEntries entries(50, {QStringLiteral("Song"), QStringLiteral("03:05"), list});
    platform::FileWriteResult full;
    {
        const test::FileSizeLimit fullDisk(100);
        full = WriteM3u(list, entries).result;
    }
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.error.startsWith(list + QStringLiteral(": "))) << full.error.toStdString();
    QFile::setPermissions(list, QFile::ReadOwner);
    EXPECT_EQ(WriteM3u(list, entries).result.error, list + QStringLiteral(": the file is read-only"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old list");
}

// The saved list keeps every entry, its song there or not (a drive not plugged in at the start):
// the end writes it back. A malformed entry is passed over.
TEST(PlaylistReaders, SavedListTakesEveryEntryAndSkipsMalformedOnes) {
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("a.mp3")));
    Touch(dir.filePath(QStringLiteral("b.mp3")));
    const QStringList lines = PlaylistLines("#EXTM3U\r\n"
                                            "#EXTINF:185,First\r\na.mp3\r\n"
                                            "#EXTINF:200\r\nb.mp3\r\n"        // no comma: skipped
                                            "#EXTINF:40000,Long\nb.mp3\n"       // LF only, long
                                            "#EXTINF:1,Gone\r\nmissing.mp3\r\n" // no such file
                                            "#EXTINF:2,Last\r");                // no path line
    const PlaylistEntries entries = ReadSavedM3u(lines, dir.path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (PlaylistEntry{QStringLiteral("First"), QStringLiteral("03:05"), dir.filePath(QStringLiteral("a.mp3"))}));
    EXPECT_EQ(entries[1], (PlaylistEntry{QStringLiteral("Long"), QStringLiteral("666:40"), dir.filePath(QStringLiteral("b.mp3"))}));
    EXPECT_EQ(entries[2], (PlaylistEntry{QStringLiteral("Gone"), QStringLiteral("00:01"), dir.filePath(QStringLiteral("missing.mp3"))}));

    // Stopped (the program is ending), the read ends at the next entry with what it has.
    int asked = 0;
    const PlaylistEntries part = ReadSavedM3u(lines, dir.path(), [&asked] { return ++asked > 1; });
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].text, QStringLiteral("First"));
}

// A path line holding a NUL (a damaged list) ends there, as a file's name does for the system:
// every reader finds the file and asks the file system nothing it warns about.
TEST(PlaylistReaders, APathEndsAtANul) {
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("a.mp3")));
    const QByteArray nul("\0junk", 5);
    const QStringList m3u = PlaylistLines("#EXTM3U\r\n#EXTINF:5,A\r\na.mp3" + nul + "\r\n");
    const QStringList pls = PlaylistLines("[playlist]\r\nFile1=a.mp3" + nul + "\r\nTitle1=A\r\nLength1=5\r\n");
    const test::QtWarnings warnings;
    test::QtWarnings::given = 0;
    for (const PlaylistEntries& entries :
         {ReadSavedM3u(m3u, dir.path()), ReadM3uList(m3u, dir.path()), ReadPls(pls, dir.path())}) {
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].path, dir.filePath(QStringLiteral("a.mp3")));
    }
    EXPECT_EQ(test::QtWarnings::given, 0);
}

TEST(PlaylistReaders, ChosenM3uKeepsMissingFilesAndTakesTagsOfExistingOnes) {
    const QString song = test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(song);
    const QStringList lines = PlaylistLines(("#EXTM3U\n"
                                             "#EXTINF:-1,From the list\n" + song + "\n"
                                             "#EXTINF:200\n"
                                             "gone.mp3\n"
                                             "#EXTINF,1:bad\n"
                                             "skipped.mp3\n"
                                             "#EXTINF:3,Windows\n"
                                             "sub\\w.mp3\n").toUtf8());
    const PlaylistEntries entries = ReadM3uList(lines, QStringLiteral("/lists"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, song);
    EXPECT_EQ(entries[0].time, QStringLiteral("00:02")) << "the file's own length";
    EXPECT_EQ(entries[0].text, QStringLiteral("From the list")) << "no tags: the list's text stays";
    EXPECT_EQ(entries[1], (PlaylistEntry{QString(), QStringLiteral("03:20"), QStringLiteral("/lists/gone.mp3")}));
    EXPECT_EQ(entries[2].path, QStringLiteral("/lists/sub/w.mp3"));
}

TEST(PlaylistReaders, PlsExampleEntry) {
    QTemporaryDir dir;
    const PlaylistEntries entries =
        ReadPls(PlaylistLines("[playlist]\r\nFile1=a.mp3\r\nTitle1=A\r\nLength1=200\r\nNumberOfEntries=1\r\n"), dir.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (PlaylistEntry{QStringLiteral("A"), QStringLiteral("03:20"), dir.filePath(QStringLiteral("a.mp3"))}));
}

// The lists other programs wrote: what each holds, read through the file's name.
TEST(PlaylistReaders, RealPlaylists) {
    const QString folder = test::testData(QStringLiteral("playlists"));
    CANTEREL_REQUIRE_TESTDATA(folder);
    const struct {
        const char* file;
        int count;
        const char* firstText;
        const char* firstPath; // relative to the list's folder when it has no "://"
        const char* firstTime = ""; // unknown lengths (-1) stay empty
    } cases[] = {
        {"BassDrive.pls", 12, "(#1) Bassdrive - Worldwide Drum and Bass Radio",
         "http://shouthostdirect16.streams.bassdrive.com:8200"},
        {"missing-items.pls", 19, "Absolute Radio (Modem)",
         "http://network.absoluteradio.co.uk/core/audio/ogg/live.pls?service=vr"},
        {"emptyplaylist.pls", 0, "", ""},
        {"O_G_Money_Snoop_Dogg.m3u", 1, "O G Money - Girl Gotta girlfriend Feat. O G Money, Snoop Dogg",
         "http://media.ArtistServer.com/tracks/23985/21898/1/1/5e302b19727b666f5825/0/"
         "O_G_Money_-_Girl_Gotta_girlfriend_Feat_O_G_Money,_Snoop_Dogg.mp3"},
        {"radios-freebox.m3u", 1, "10001 - Europe 1",
         "rtsp://mafreebox.freebox.fr/fbxtv_pub/stream?namespace=1&service=100004", "00:00"},
        {"radioclasica.mp3.m3u", 1, "Flumotion Stream",
         "http://195.10.10.207/rtve/radioclasica.mp3?GKID=8b5081ecad8d11e2973900163e914f68"},
        {"relative.m3u", 1, "3gpp-file.mp4", "3gpp-file.mp4"},
        {"separator.m3u", 1, "Music Tech Sessions (Friday 22 January 2010 20:00 - 00:00)",
         "http://www.icradio.com/media-icrfs2/226313.mp3"},
    };
    for (const auto& c : cases) {
        const PlaylistEntries entries = ReadPlaylistFile(QDir(folder).filePath(QString::fromLatin1(c.file)));
        ASSERT_EQ(static_cast<int>(entries.size()), c.count) << c.file;
        if (c.count == 0) continue;
        EXPECT_EQ(entries[0].text, QString::fromLatin1(c.firstText)) << c.file;
        const QString path = QString::fromLatin1(c.firstPath);
        // The reader cleans the joined path; the test data may sit behind a "..".
        EXPECT_EQ(entries[0].path, path.contains(QStringLiteral("://")) ? path : QDir::cleanPath(QDir(folder).filePath(path)))
            << c.file;
        EXPECT_EQ(entries[0].time, QString::fromLatin1(c.firstTime)) << c.file;
    }
    const PlaylistEntries missing = ReadPlaylistFile(QDir(folder).filePath(QStringLiteral("missing-items.pls")));
    EXPECT_EQ(missing.back().text, QStringLiteral("KWUR 90.3 FM St. Louis Underground Radio"));
}

TEST(PlaylistReaders, M3u8IsReadAsUtf8M3u) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.m3u8"));
    Touch(list, "#EXTM3U\n#EXTINF:5,Gr\xC3\xBC\xC3\x9F" "e\nsong.mp3\n");
    const PlaylistEntries entries = ReadPlaylistFile(list);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, QStringLiteral("Grüße"));
    EXPECT_EQ(entries[0].path, dir.filePath(QStringLiteral("song.mp3")));
}

TEST(PlaylistReaders, AHundredThousandEntriesLoad) {
    QByteArray bytes = "#EXTM3U\r\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "#EXTINF:" + QByteArray::number(i % 600) + ",Song " + QByteArray::number(i) +
                 "\r\n/nowhere/" + QByteArray::number(i) + ".mp3\r\n";
    const PlaylistEntries entries = ReadM3uList(PlaylistLines(bytes), QStringLiteral("/"));
    ASSERT_EQ(entries.size(), 100000u);
    EXPECT_EQ(entries.back().text, QStringLiteral("Song 99999"));
    EXPECT_EQ(entries.back().time, QStringLiteral("06:39"));
}

} // namespace
} // namespace canterel
