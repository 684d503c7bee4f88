// canterel-tool edit: a text split into rows and one tap per word stamps each row a quarter
// second before its tap; the offset moves only the rows it names; what the File menu saves reads
// back as it was edited.
#include "ToolRun.h"
#include "platform/midi/SongBuilder.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tool's output lines; none when it failed.
QStringList runEdit(const QStringList& arguments, int* exitCode = nullptr) {
    const canterel::test::ToolRun result = canterel::test::RunTool(arguments);
    if (exitCode) *exitCode = result.exitCode;
    return result.exitCode == 0 ? result.lines() : QStringList();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EditCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const QString mp3 = canterel::test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"));
        CANTEREL_REQUIRE_TESTDATA(mp3);
        song_ = dir_.filePath(QStringLiteral("Danny Boy.mp3")); // alone: no lyrics beside it
        ASSERT_TRUE(QFile::copy(mp3, song_));
        words_ = dir_.filePath(QStringLiteral("words.txt"));
        QFile text(words_);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Oh Danny boy\r\nthe pipes the pipes\r\nare calling\r\nfrom glen to glen\r\n");
    }

    // A copy of the song alone in a folder of its own.
    QString songIn(const QString& folder) {
        QDir(dir_.path()).mkpath(folder);
        const QString copy = dir_.filePath(folder + QStringLiteral("/song.mp3"));
        EXPECT_TRUE(QFile::copy(song_, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    QTemporaryDir dir_;
    QString song_;
    QString words_;
};

// INDEX, TIME, LINEEND and TEXT of every syllable line, past the first line.
void ExpectSameSyllables(const QStringList& expected, const QStringList& actual, double tolerance,
                         const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 1; i < expected.size(); ++i) {
        const QStringList e = expected[i].split(QLatin1Char('\t'));
        const QStringList a = actual[i].split(QLatin1Char('\t'));
        ASSERT_EQ(a.size(), 4) << what << ' ' << i;
        EXPECT_NEAR(a[1].toDouble(), e[1].toDouble(), tolerance) << what << ' ' << i;
        EXPECT_EQ(a[3], e[3]) << what << ' ' << i;
        // A block keeps no line end after the last line.
        if (i + 1 < expected.size()) {
            EXPECT_EQ(a[2], e[2]) << what << ' ' << i;
        }
    }
}

TEST_F(EditCommand, SavedLyricsReadBackAsEdited) {
    const struct {
        const char* kind;
        const char* extension; // of the file saved beside the song; none for the block
        const char* reopen;    // how the editor opens that file again
        double tolerance;
    } cases[] = {
        {"block", "", "", 0.0005},
        {"lrs", "lrs", "--open-lrs", 0.0005},
        {"kok", "kok", "--import", 0.0005},
        // LRC keeps hundredths, cut: a tap at 13.94998 s (listed 13.950) is written 00:13.94.
        {"lrc-words", "lrc", "--import", 0.0105},
    };
    for (const auto& c : cases) {
        const QString song = songIn(QString::fromLatin1(c.kind));
        const QStringList edited = runEdit({QStringLiteral("edit"), song, QStringLiteral("--text"), words_, QStringLiteral("--tap"),
                                        QStringLiteral("10,11.5,12,13,14.2,15.123,16.37,17,18,19,20.001,21,22.5"),
                                        QStringLiteral("--save"),
                                        QString::fromLatin1(c.kind)});
        ASSERT_EQ(edited.size(), 14) << c.kind;
        const QStringList read = runEdit({QStringLiteral("lyrics"), song});
        ASSERT_FALSE(read.isEmpty()) << c.kind;
        EXPECT_EQ(read[0], QStringLiteral("source: ") + QString::fromLatin1(*c.extension ? c.extension : "block"));
        ExpectSameSyllables(edited, read, c.tolerance, c.kind);
        if (!*c.extension) continue;
        const QString saved = QFileInfo(song).path() + QStringLiteral("/song.") + QString::fromLatin1(c.extension);
        const QStringList reopened =
            runEdit({QStringLiteral("edit"), songIn(QString::fromLatin1(c.kind) + QStringLiteral("-reopened")),
                 QString::fromLatin1(c.reopen), saved});
        ExpectSameSyllables(edited, reopened, c.tolerance, std::string(c.kind) + " reopened");
    }
}

TEST_F(EditCommand, LineTimesAndTextFilesAreWrittenAsShown) {
    const QString lrc = dir_.filePath(QStringLiteral("lines.lrc"));
    const QString text = dir_.filePath(QStringLiteral("words-again.txt"));
    ASSERT_FALSE(runEdit({QStringLiteral("edit"), songIn(QStringLiteral("lines")), QStringLiteral("--text"), words_,
                      QStringLiteral("--tap"), QStringLiteral("10,11.5,12,13.6,14,15,16,17.5,18,19,20,21,22.1"), QStringLiteral("--save"),
                      QStringLiteral("lrc"), lrc})
                     .isEmpty());
    // Each line at its first syllable's whole second, halves to even: 9.75, 13.35, 17.25, 18.75.
    EXPECT_EQ(fileBytes(lrc), QByteArray("[00:10]Oh Danny boy\r\n[00:13]the pipes the pipes\r\n[00:17]are calling\r\n"
                                     "[00:19]from glen to glen\r\n"));
    ASSERT_FALSE(runEdit({QStringLiteral("edit"), songIn(QStringLiteral("text")), QStringLiteral("--open-text"), words_,
                      QStringLiteral("--save"), QStringLiteral("text"), text})
                     .isEmpty());
    EXPECT_EQ(fileBytes(text), fileBytes(words_) + "\r\n");
}

TEST_F(EditCommand, AFileThatCannotBeReadOrWrittenFailsAndChangesNothing) {
    const QString song = songIn(QStringLiteral("failing"));
    const QByteArray before = fileBytes(song);
    int code = 0;
    runEdit({QStringLiteral("edit"), song, QStringLiteral("--open-lrs"), dir_.path()}, &code);
    EXPECT_EQ(code, 1); // a folder
    QFile::setPermissions(song, QFile::ReadOwner);
    runEdit({QStringLiteral("edit"), song, QStringLiteral("--text"), words_, QStringLiteral("--save"), QStringLiteral("block")},
        &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fileBytes(song), before);
}

// A lyrics file too large to be read, beside the song or imported, is told with the reason, and
// the edit fails. (Sparse files: their size costs no disk.)
TEST_F(EditCommand, ALyricsFileRefusedIsToldAndTheEditFails) {
    const QString song = songIn(QStringLiteral("refused"));
    QFile lrc(dir_.filePath(QStringLiteral("refused/song.lrc")));
    ASSERT_TRUE(lrc.open(QIODevice::WriteOnly) && lrc.resize(qint64(17) << 20));
    lrc.close();
    const canterel::test::ToolRun beside = canterel::test::RunTool({QStringLiteral("edit"), song});
    EXPECT_EQ(beside.exitCode, 1);
    EXPECT_TRUE(beside.err.contains(
        QStringLiteral("notice: Lyrics not read: song.lrc: the file holds 17.0 MiB")))
        << beside.err.toStdString();
    const canterel::test::ToolRun imported =
        canterel::test::RunTool({QStringLiteral("edit"), songIn(QStringLiteral("importing")),
                                 QStringLiteral("--import"), lrc.fileName()});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_TRUE(imported.err.contains(lrc.fileName() + QStringLiteral(": the file holds 17.0 MiB")))
        << imported.err.toStdString();
}

TEST_F(EditCommand, EachWordIsStampedAtItsTapLessAQuarterSecond) {
    const std::vector<double> taps = {10, 11.5, 12, 13, 14.2, 15, 16.37, 17, 18, 19, 20.001, 21, 22.5};
    QStringList tapText;
    for (const double t : taps) tapText << QString::number(t);
    const QStringList lines =
        runEdit({QStringLiteral("edit"), song_, QStringLiteral("--text"), words_, QStringLiteral("--tap"), tapText.join(',')});
    ASSERT_EQ(lines.size(), int(taps.size()) + 1);
    EXPECT_EQ(lines[0], QStringLiteral("file: ") + song_);
    const char* const words[] = {"Oh ", "Danny ", "boy", "the ", "pipes ", "the ", "pipes",
                                 "are ", "calling", "from ", "glen ", "to ", "glen"};
    for (size_t i = 0; i < taps.size(); ++i) {
        const QStringList fields = lines[int(i) + 1].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 4) << i;
        EXPECT_EQ(fields[0].toInt(), int(i) + 1);
        EXPECT_NEAR(fields[1].toDouble(), taps[i] - 0.25, 0.001) << i;
        EXPECT_EQ(fields[3], QString::fromLatin1(words[i]));
    }
    EXPECT_EQ(lines[3].split('\t')[2], QStringLiteral("1")); // "boy" ends the first line
}

// A MIDI song is played to each tap as the karaoke command plays it: its own time, not the audio
// device's frames, reaches the tap.
TEST_F(EditCommand, AMidiSongIsStampedAtItsTapsLessAQuarterSecond) {
    using canterel::platform::midi::test::SongBuilder;
    const QString song = dir_.filePath(QStringLiteral("song.mid")); // forty beats, twenty seconds
    const QByteArray smf = SongBuilder(768).note(0, 40 * 768, 60).end(40 * 768).bytes();
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(smf) == smf.size());
    file.close();
    const QStringList lines = runEdit({QStringLiteral("edit"), song, QStringLiteral("--text"), words_,
                                   QStringLiteral("--tap"), QStringLiteral("2.25,3.5,7.125,19")});
    ASSERT_EQ(lines.size(), 14);
    const double stamped[] = {2.0, 3.25, 6.875, 18.75};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(lines[i + 1].split(QLatin1Char('\t'))[1].toDouble(), stamped[i], 0.001) << i;
    EXPECT_EQ(lines[5].split(QLatin1Char('\t'))[1], QStringLiteral("0.000")) << "untapped";
}

TEST_F(EditCommand, TheOffsetMovesTheNamedRowsAsShown) {
    const QStringList lines = runEdit({QStringLiteral("edit"), song_, QStringLiteral("--text"), words_,
                                   QStringLiteral("--tap"), QStringLiteral("10,11.5,12"),
                                   QStringLiteral("--offset"), QStringLiteral("2-3:-0.5"), QStringLiteral("--rows")});
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("1\t00:09,750\t\tOh \tOh Danny boy"));
    EXPECT_EQ(lines[2], QStringLiteral("2\t00:10,750\t\tDanny \tOh Danny boy"));
    EXPECT_EQ(lines[3], QStringLiteral("3\t00:11,250\tbreak\tboy\tOh Danny boy"));
    EXPECT_EQ(lines[4], QStringLiteral("4\t0\t\tthe \tthe pipes the pipes"));
}

} // namespace
