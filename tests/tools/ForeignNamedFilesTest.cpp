// A file whose name on disk is not UTF-8 (an old collection's Latin-1 "caf\xE9.wav") is not opened
// by the tool, as by the program: each command that reads a song says so and why. The playlist
// command writes such a song back by its bytes on disk, and names every row it leaves out.
#include "ToolRun.h"
#include "support/ForeignName.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::CopyUnderName;
using canterel::test::ToolRun;

const QString Tool = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

// The tool run with `arguments` and, last, the file named by its bytes on disk, as a shell passes
// a name it was given.
ToolRun RunOnBytes(const QStringList& arguments, const QByteArray& path) {
    QString octal; // the bytes as printf's %b reads them
    for (const char c : path)
        octal += QStringLiteral("\\0%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("tool=$1; raw=$2; shift 2; exec \"$tool\" \"$@\" \"$(printf '%b' \"$raw\")\""),
                              QStringLiteral("sh"), Tool, octal} +
                      arguments);
    if (!process.waitForFinished(120000)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void Touch(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ForeignNamedFiles, EachCommandThatReadsASongRefusesItAndSaysWhy) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    Touch(source, QByteArray(4096, '\0'));
    const CopyUnderName latin1(source, dir.path(), "caf\xE9.wav");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray onDisk = QFile::encodeName(dir.path()) + "/caf\xE9.wav";
    for (const char* command : {"mediainfo", "lyrics", "tags", "graphs"}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunOnBytes({QString::fromLatin1(command)}, onDisk);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("canterel-tool: cannot read ") + latin1.path() + u':'))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"caf\\xE9.wav\", is not UTF-8"))) << run.err.toStdString();
    }
}

// A list in Latin-1 read and written again: the song there under its Latin-1 name is its row, as
// the system names it, written back by those bytes (not as the UTF-8 of its letters, another
// file's name) and named as one that cannot be opened; each row left out is named with why, and
// the exit code says the list was not written whole.
TEST(ForeignNamedFiles, PlaylistWritesTheNameBackAsItsBytesAndNamesTheRowsLeftOut) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    Touch(source, QByteArray(4096, '\0'));
    const CopyUnderName latin1(source, dir.path(), "caf\xE9.wav");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString list = dir.filePath(QStringLiteral("old.m3u"));
    Touch(list, "#EXTM3U\r\n#EXTINF:3,Caf\xE9\r\ncaf\xE9.wav\r\n#EXTINF:-1,Gone\r\ngone.wav\r\n");
    const QString out = dir.filePath(QStringLiteral("out.m3u"));
    const ToolRun run = canterel::test::RunTool({QStringLiteral("playlist"), list, QStringLiteral("--write"), out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.lines().size(), 2);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + folder + "/caf\xE9.wav\r\n");
    EXPECT_EQ(run.err, QStringLiteral("canterel-tool: cannot open ") + latin1.path() +
                           QStringLiteral(": its name on disk, \"caf\\xE9.wav\", is not UTF-8, and file names are "
                                          "read as UTF-8: rename the file in UTF-8 (for example with convmv) to "
                                          "open it\ncanterel-tool: row 2 not written to ") +
                           out + u':' + u' ' + dir.filePath(QStringLiteral("gone.wav")) +
                           QStringLiteral(": it has no length\n"));

    // A plain list of songs that are not there: no row has a length, none is written.
    const QString plain = dir.filePath(QStringLiteral("plain.m3u"));
    Touch(plain, "a.wav\nb.wav\n");
    const ToolRun none = canterel::test::RunTool({QStringLiteral("playlist"), plain, QStringLiteral("--write"), out});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err.count(QStringLiteral(": it has no length\n")), 2) << none.err.toStdString();
    EXPECT_TRUE(none.err.contains(QStringLiteral("row 2 not written to ") + out + u':' + u' ' +
                                  dir.filePath(QStringLiteral("b.wav"))));
}

// A list this program wrote names a song there under a Latin-1 name by its bytes: the row is
// that file, as the system names it, also when a UTF-8 "café.wav" is there too, and is written
// back by those bytes, beside a UTF-8 row a code page would read otherwise. A list written on
// Windows in windows-1252 reads in it, a row whose bytes look like UTF-8 too.
TEST(ForeignNamedFiles, PlaylistNamesTheFileItsRowsBytesName) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    Touch(source, QByteArray(4096, '\0'));
    const CopyUnderName latin1(source, dir.path(), "caf\xE9.wav");
    ASSERT_FALSE(latin1.path().isEmpty());
    Touch(dir.filePath(QStringLiteral("café.wav")), QByteArray(4096, '\0'));
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray saved = "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + folder +
                             "/caf\xE9.wav\r\n#EXTINF:4,CAF\xC3\x89\xE2\x80\x99S\r\n" + folder + "/s.wav\r\n";
    const QString list = dir.filePath(QStringLiteral("saved.m3u"));
    Touch(list, saved);
    const QString out = dir.filePath(QStringLiteral("out.m3u"));
    const ToolRun run = canterel::test::RunTool({QStringLiteral("playlist"), list, QStringLiteral("--write"), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList({latin1.path() + QStringLiteral("\tCafé\t3"),
                                        dir.filePath(QStringLiteral("s.wav")) + QStringLiteral("\tCAFÉ’S\t4")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("canterel-tool: cannot open ") + latin1.path() + u':'))
        << run.err.toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), saved);

    // Its songs not there (the drive away), each path keeps its bytes, and is written back as them.
    const QString windows = dir.filePath(QStringLiteral("old.m3u"));
    Touch(windows, "#EXTM3U\r\n#EXTINF:185,CAF\xC9\x92S\r\nCAF\xC9\x92S.mp3\r\n#EXTINF:200,B\xC4R\r\nB\xC4R.mp3\r\n");
    const ToolRun old = canterel::test::RunTool({QStringLiteral("playlist"), windows, QStringLiteral("--write"), out});
    EXPECT_EQ(old.exitCode, 0);
    EXPECT_EQ(old.lines(), QStringList({dir.filePath(QStringLiteral("CAFɒS.mp3")) + QStringLiteral("\tCAFÉ’S\t185"),
                                        dir.filePath(QStringLiteral("B\uFFFDR.mp3")) + QStringLiteral("\tBÄR\t200")}));
    QFile rewritten(out);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    EXPECT_EQ(rewritten.readAll(), "#EXTM3U\r\n#EXTINF:185,CAF\xC3\x89\xE2\x80\x99S\r\n" + folder +
                                       "/CAF\xC9\x92S.mp3\r\n#EXTINF:200,B\xC3\x84R\r\n" + folder + "/B\xC4R.mp3\r\n");
}

// A list written on Windows in windows-1252, in the writer's own shape with plain titles: each
// row is the song that is there, also the one whose name's bytes look like UTF-8, and the list is
// written back whole. A list of bare paths is counted as written, each under an "#EXTINF" line:
// one that would be written past the limits is not read, and one within them is written whole.
TEST(ForeignNamedFiles, PlaylistReadsEachRowAsTheSongThereAndWritesWhatItReadWhole) {
    const QString mp3 = canterel::test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    QTemporaryDir dir;
    for (const char* name : {"Café.mp3", "CAFÉ’S.mp3"}) Touch(dir.filePath(QString::fromUtf8(name)), "x");
    const QString list = dir.filePath(QStringLiteral("old.m3u"));
    Touch(list, "#EXTM3U\r\n#EXTINF:16,Artist - Cafe\r\nCaf\xE9.mp3\r\n#EXTINF:16,Artist - Cafes\r\nCAF\xC9\x92S.mp3\r\n");
    const QString out = dir.filePath(QStringLiteral("out.m3u"));
    const ToolRun run = canterel::test::RunTool({QStringLiteral("playlist"), list, QStringLiteral("--write"), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList({dir.filePath(QStringLiteral("Café.mp3")) + QStringLiteral("\tArtist - Cafe\t16"),
                                        dir.filePath(QStringLiteral("CAFÉ’S.mp3")) + QStringLiteral("\tArtist - Cafes\t16")}));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), ("#EXTM3U\r\n#EXTINF:16,Artist - Cafe\r\n" + dir.filePath(QStringLiteral("Café.mp3")) +
                                  "\r\n#EXTINF:16,Artist - Cafes\r\n" + dir.filePath(QStringLiteral("CAFÉ’S.mp3")) + "\r\n")
                                     .toUtf8());
    written.close();

    ASSERT_TRUE(QFile::copy(mp3, dir.filePath(QStringLiteral("s.mp3"))));
    const QString bare = dir.filePath(QStringLiteral("bare.m3u"));
    Touch(bare, QByteArray("s.mp3\n").repeated(250'000));
    const ToolRun refused = canterel::test::RunTool({QStringLiteral("playlist"), bare, QStringLiteral("--write"), out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("canterel-tool: cannot read ") + bare +
                                       QStringLiteral(": it holds more songs than a "
                                                      "playlist may (at most 249,999 songs)")))
        << refused.err.left(300).toStdString();
    Touch(bare, QByteArray("s.mp3\n").repeated(249'999));
    const ToolRun whole = canterel::test::RunTool({QStringLiteral("playlist"), bare, QStringLiteral("--write"), out});
    EXPECT_EQ(whole.exitCode, 0) << whole.err.left(300).toStdString();
    EXPECT_EQ(whole.lines().size(), 249'999);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("#EXTINF:"), 249'999);
}

// The playlist command as a host meets a list: a UTF-8 list whose only path past ASCII names its
// song in the code page alone shows and writes back its UTF-8 titles as they are; a name that
// begins with a UTF-8 byte order mark is the song there under it, shown and written back whole;
// in a code-page list, a folder named in UTF-8 and its song in the code page is that song.
TEST(ForeignNamedFiles, PlaylistShowsTheFilesTitlesAndTheSongEachPathNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("DIR")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dé")));
    const QString mark = QString(QChar(0xFEFF));
    for (const QString& name : {QStringLiteral("DIR/plain.wav"), QStringLiteral("DIR/CAFÉ’S.wav"), mark + "song.wav",
                                QStringLiteral("dé/café.wav")})
        Touch(dir.filePath(name), QByteArray(4096, '\0'));
    const QString title = QStringLiteral("Artist - Café Łódź");
    const struct {
        const char* shape;
        QByteArray bytes;
        QStringList rows; // path, text, seconds
    } cases[] = {
        {"UTF-8 titles, the one path past ASCII in the code page",
         "#EXTM3U\r\n#EXTINF:3,Artist - Caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\nDIR/plain.wav\r\n#EXTINF:3,Other\r\n"
         "DIR/CAF\xC9\x92S.wav\r\n",
         {dir.filePath(QStringLiteral("DIR/plain.wav")) + u'\t' + title + QStringLiteral("\t3"),
          dir.filePath(QStringLiteral("DIR/CAFÉ’S.wav")) + QStringLiteral("\tOther\t3")}},
        {"a name behind a byte order mark", "#EXTM3U\r\n#EXTINF:3,Song\r\n\xEF\xBB\xBFsong.wav\r\n",
         {dir.filePath(mark + "song.wav") + QStringLiteral("\tSong\t3")}},
        {"windows-1252, a folder named in UTF-8", "#EXTM3U\r\n#EXTINF:3,Caf\xE9\r\nd\xC3\xA9/caf\xE9.wav\r\n",
         {dir.filePath(QStringLiteral("dé/café.wav")) + QStringLiteral("\tCafé\t3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString list = dir.filePath(QStringLiteral("list.m3u"));
        Touch(list, c.bytes);
        const QString out = dir.filePath(QStringLiteral("out.m3u"));
        const ToolRun run = canterel::test::RunTool({QStringLiteral("playlist"), list, QStringLiteral("--write"), out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.lines(), c.rows);
        QByteArray written = "#EXTM3U\r\n";
        for (const QString& row : c.rows) {
            const QStringList fields = row.split(u'\t');
            written += ("#EXTINF:" + fields[2] + u',' + fields[1] + "\r\n" + fields[0] + "\r\n").toUtf8();
        }
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), written);
        const ToolRun again = canterel::test::RunTool({QStringLiteral("playlist"), out});
        EXPECT_EQ(again.lines(), c.rows) << "the list written back";
    }
}

} // namespace
