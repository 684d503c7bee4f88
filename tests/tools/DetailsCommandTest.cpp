// canterel-tool details: the karaoke details dialog worked over a real song; what Save writes,
// `graphs` reads back.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::RunTool;
using canterel::test::ToolRun;

QStringList matching(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(prefix)) found << line;
    return found;
}

class DetailsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const QString mp3 =
            canterel::test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"));
        CANTEREL_REQUIRE_TESTDATA(mp3);
        song_ = dir_.filePath(QStringLiteral("song.mp3")); // alone: no graphics file beside it
        ASSERT_TRUE(QFile::copy(mp3, song_));
        QFile::setPermissions(song_, QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}) {
            QImage image(48, 32, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(dir_.filePath(name), "JPG"));
        }
    }

    QByteArray songBytes() const {
        QFile file(song_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString song_;
};

// A lyrics file beside the song too large to be read is told with the reason before the dialog's
// controls, and the command fails: its text page lacks them. (A sparse file: its size costs no
// disk.)
TEST_F(DetailsCommand, ALyricsFileRefusedIsToldAndTheCommandFails) {
    QFile lrc(dir_.filePath(QStringLiteral("song.lrc")));
    ASSERT_TRUE(lrc.open(QIODevice::WriteOnly) && lrc.resize(qint64(17) << 20));
    lrc.close();
    const ToolRun details = RunTool({QStringLiteral("details"), song_});
    EXPECT_EQ(details.exitCode, 1);
    ASSERT_FALSE(details.lines().isEmpty());
    EXPECT_TRUE(details.lines().first().startsWith(
        QStringLiteral("notice: Lyrics not read: song.lrc: the file holds 17.0 MiB")))
        << details.out.toStdString();
}

TEST_F(DetailsCommand, SavedSettingsAndPicturesReadBack) {
    const QString a = dir_.filePath(QStringLiteral("a.jpg"));
    const QString b = dir_.filePath(QStringLiteral("b.jpg"));
    const ToolRun details =
        RunTool({"details", song_, "--artist", "The Singer", "--title", "A Song", "--color",
                 "2=0x00FF00", "--align", "2", "--picture", a + "|5|Wipe Blinds|Vertical|7",
                 "--picture", b + "|605", "--press", "save"});
    EXPECT_EQ(details.exitCode, 0);
    const QStringList lines = details.lines();
    EXPECT_EQ(matching(lines, "row "),
              (QStringList{"row 1: " + a + "\t00:05\tWipe Blinds\t7\tVertical",
                           "row 2: " + b + "\t10:05\t\t0\t"}));
    EXPECT_TRUE(lines.contains("CL(2): 65280"));
    EXPECT_TRUE(lines.contains("AL: 2"));
    EXPECT_EQ(lines.value(lines.size() - 1), "open: no");

    const ToolRun graphs = RunTool({"graphs", song_});
    EXPECT_EQ(
        graphs.lines(),
        (QStringList{"artist: The Singer", "title: A Song", "picture: ", "fore color: -1",
                     "highlight color: -1", "outline color 1: 65280", "outline color 2: -1",
                     "outline color 3: -1", "outline color 4: -1", "back color: -1", "alignment: 2",
                     "layout: 0", "image: 5\t" + a + "\tWipe Blinds\tVertical\t7",
                     "image: 605\t" + b + "\t\t\t0"}));
}

// A picture the dialog cannot take is explained and adds no row; Cancel leaves the song alone, and
// so does a Save that cannot write.
TEST_F(DetailsCommand, RefusedPicturesAreExplainedAndAddNothing) {
    const struct {
        QString picture;
        const char* message;
    } cases[] = {
        {dir_.path() + "|3", "message: Picture details: Picture file doesn't exist."},
        {dir_.filePath("a%b.jpg") + "|3",
         "message: Picture details: A picture path can hold no \"%\""},
        {"|3", "message: Picture details: Picture file is not assigned."},
    };
    const QByteArray before = songBytes();
    for (const auto& c : cases) {
        const ToolRun run =
            RunTool({"details", song_, "--picture", c.picture, "--press", "cancel"});
        EXPECT_EQ(run.exitCode, 0) << c.picture.toStdString();
        const QStringList lines = run.lines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith(QString::fromUtf8(c.message)))
            << lines.first().toStdString();
        EXPECT_TRUE(matching(lines, "row ").isEmpty()) << c.picture.toStdString();
    }
    EXPECT_EQ(songBytes(), before);
    EXPECT_EQ(RunTool({"details", song_, "--picture", "x|1|No Such Effect"}).exitCode, 2);

    // A song that may not be written keeps the dialog open after Save, and the song as it was.
    QFile::setPermissions(song_, QFile::ReadOwner);
    const ToolRun save = RunTool({"details", song_, "--title", "T", "--press", "save"});
    EXPECT_EQ(save.exitCode, 1);
    const QStringList lines = save.lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("message: Canterel: "))
        << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.last(), "open: yes");
    EXPECT_EQ(songBytes(), before);
}

// A block of 500 pictures is listed whole and saved back whole.
TEST_F(DetailsCommand, FiveHundredPicturesAreListedAndSavedBack) {
    const QString a = dir_.filePath(QStringLiteral("a.jpg"));
    QByteArray block = "\r\n#CTRGraphs\r\n";
    for (int i = 0; i < 500; ++i)
        block += "#IMAGE=" + a.toUtf8() + '%' + QByteArray::number(i) + "%Wipe Side%3%Left\r\n";
    block += "\r\n#End CTRGraphs\r\n";
    {
        QFile file(song_);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(block);
    }
    const ToolRun details = RunTool({"details", song_, "--remove-row", "1", "--press", "save"});
    EXPECT_EQ(details.exitCode, 0);
    const QStringList rows = matching(details.lines(), "row ");
    ASSERT_EQ(rows.size(), 499);
    EXPECT_EQ(rows.last(), "row 499: " + a + "\t08:19\tWipe Side\t3\tLeft");
    const QStringList images = matching(RunTool({"graphs", song_}).lines(), "image: ");
    ASSERT_EQ(images.size(), 499);
    EXPECT_EQ(images.first(), "image: 1\t" + a + "\tWipe Side\tLeft\t3");
    EXPECT_EQ(songBytes().count("#CTRGraphs"), 1);
}

} // namespace
