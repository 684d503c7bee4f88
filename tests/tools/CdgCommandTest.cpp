// canterel-tool cdg --play-to: the CD+G song played the program's way shows, at every time it
// reaches (from the start, after a seek, past the end of its graphics), the decoder's frame of
// the packets the song has reached, and says the graphics followed the audio.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using canterel::test::RunTool;
using canterel::test::ToolRun;

constexpr int PacketsPerSecond = 300;

// A seek redraws the whole screen and paints the border over it, a pixel or two into the tiles
// beside it; inside that strip a seek's frame is the decoder's.
QImage insideTheBorder(const QImage& frame) {
    return frame.copy(8, 14, 284, 188);
}

class CdgCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        song_ = canterel::test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"));
        ASSERT_TRUE(dir_.isValid());
    }

    // The value of `name=` among the printed lines.
    static QString printed(const ToolRun& run, const QString& name) {
        for (const QString& line : run.lines())
            if (line.startsWith(name + u'=')) return line.mid(name.size() + 1);
        return {};
    }

    // The decoder's frame of the first `packets` packets of `cdg`.
    QImage decoderFrame(const QString& cdg, int packets) {
        const QString out = dir_.filePath(QStringLiteral("decoder.png"));
        const ToolRun run = RunTool({QStringLiteral("cdg"), cdg, QStringLiteral("--packet"),
                                     QString::number(packets), out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }

    // Plays `song` to `seconds` (after a seek to `seekTo`) and checks the frame it shows.
    void expectDecoderFrameAt(const QString& song, const QString& cdg, double seconds,
                              std::optional<double> seekTo, int expectedPackets) {
        SCOPED_TRACE(QStringLiteral("to %1 s, seek %2").arg(seconds).arg(seekTo.value_or(-1)).toStdString());
        const QString out = dir_.filePath(QStringLiteral("shown.png"));
        QStringList args{QStringLiteral("cdg"), song, QStringLiteral("--play-to"), QString::number(seconds)};
        if (seekTo) args << QStringLiteral("--seek-to") << QString::number(*seekTo);
        const ToolRun run = RunTool(args << out);
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_NEAR(printed(run, QStringLiteral("audio")).toDouble(), seconds, 0.011);
        EXPECT_EQ(printed(run, QStringLiteral("drift_ms")), QStringLiteral("0.0"));
        const int packets = printed(run, QStringLiteral("packets")).toInt();
        EXPECT_EQ(packets, expectedPackets);
        const QImage shown = QImage(out).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(300, 216));
        const QImage decoded = decoderFrame(cdg, packets);
        if (seekTo)
            EXPECT_TRUE(insideTheBorder(shown) == insideTheBorder(decoded)) << "at packet " << packets;
        else
            EXPECT_TRUE(shown == decoded) << "at packet " << packets;
    }

    QString song_;
    QTemporaryDir dir_;
};

TEST_F(CdgCommandTest, TheSongShowsTheDecodersFrameOfThePacketsItReached) {
    CANTEREL_REQUIRE_TESTDATA(song_);
    const QString cdg = QString(song_).replace(QStringLiteral(".mp3"), QStringLiteral(".cdg"));
    const struct {
        double seconds;
        std::optional<double> seekTo;
    } cases[] = {{10, {}}, {60, {}}, {95.5, {}}, {121, {120}}, {31, {30}}};
    for (const auto& c : cases) {
        // Every packet due by the time reached is applied: at 60 s, packets 0 to 18000.
        const int reached = static_cast<int>(c.seconds * PacketsPerSecond) + 1;
        expectDecoderFrameAt(song_, cdg, c.seconds, c.seekTo, reached);
    }
}

// Graphics that end at 60 s of the song's 218 s: a seek to 200 s plays on from there, on the
// screen the last packet leaves.
TEST_F(CdgCommandTest, ASeekPastTheLastGraphicsPlaysOnFromWhereItWasAsked) {
    CANTEREL_REQUIRE_TESTDATA(song_);
    const QString song = dir_.filePath(QStringLiteral("Short graphics.mp3"));
    const QString cdg = dir_.filePath(QStringLiteral("Short graphics.cdg"));
    ASSERT_TRUE(QFile::copy(song_, song));
    QFile whole(QString(song_).replace(QStringLiteral(".mp3"), QStringLiteral(".cdg")));
    QFile part(cdg);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
    const qint64 bytes = 60 * PacketsPerSecond * 24;
    ASSERT_EQ(part.write(whole.read(bytes)), bytes);
    part.close();
    expectDecoderFrameAt(song, cdg, 202, 200, 60 * PacketsPerSecond + 1);
}

// A 10 s song with 30 s of graphics: a screen set up at 0 s and the next graphics at 20 s,
// after the audio's end. A seek to 3 s plays on from there in step, on the screen set up at 0 s.
TEST_F(CdgCommandTest, ASeekShortOfGraphicsPastTheAudiosEndPlaysOnInStep) {
    const QString mp3 = canterel::test::testData(QStringLiteral("mp3/empty_10sec.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const QString song = dir_.filePath(QStringLiteral("Sparse graphics.mp3"));
    const QString cdg = dir_.filePath(QStringLiteral("Sparse graphics.cdg"));
    ASSERT_TRUE(QFile::copy(mp3, song));
    QByteArray packets(30 * PacketsPerSecond * 24, '\0');
    const auto put = [&packets](int packet, char instruction, const QByteArray& data) {
        packets[packet * 24] = 9; // graphics
        packets[packet * 24 + 1] = instruction;
        packets.replace(packet * 24 + 4, data.size(), data);
    };
    put(0, 30, QByteArray("\x00\x00\x3F\x3F\x0C\x30\x30\x0F", 8)); // colour table, entries 0-7
    put(1, 1, QByteArray("\x01\x00", 2));                          // screen in colour 1
    put(2, 2, QByteArray("\x02", 1));                              // border in colour 2
    put(20 * PacketsPerSecond, 6, QByteArray("\x00\x03\x05\x0A", 4) + QByteArray(12, '\x2A'));
    QFile file(cdg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(packets), packets.size());
    file.close();
    expectDecoderFrameAt(song, cdg, 6, 3, 6 * PacketsPerSecond + 1);
}

// A graphics file too large to be read is told with the reason, and the play fails: the song
// would show nothing of its graphics. (A sparse file: its size costs no disk.)
TEST_F(CdgCommandTest, AGraphicsFileTooLargeIsToldAndThePlayFails) {
    CANTEREL_REQUIRE_TESTDATA(song_);
    const QString song = dir_.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(QFile::copy(song_, song));
    QFile cdg(dir_.filePath(QStringLiteral("song.cdg")));
    ASSERT_TRUE(cdg.open(QIODevice::WriteOnly) && cdg.resize(qint64(70) << 20));
    cdg.close();
    const ToolRun run = RunTool({QStringLiteral("cdg"), song, QStringLiteral("--play-to"),
                                 QStringLiteral("5"), dir_.filePath(QStringLiteral("shown.png"))});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("CD+G graphics not read: song.cdg: the file holds 70.0 MiB, more than "
                       "any CD+G graphics")))
        << run.err.toStdString();
}

} // namespace
