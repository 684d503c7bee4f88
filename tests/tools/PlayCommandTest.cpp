// canterel-tool play on the card path, with a private home whose ALSA default device writes to a
// file: the card's report comes at the end, and nothing is said about a JACK server.
#include "support/TestData.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString playTool = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

TEST(PlayCommand, CardPathReportsLatencyAndUnderrunsAndNoJackNoise) {
    const QString song = canterel::test::testData("mp3/xing.mp3");
    CANTEREL_REQUIRE_TESTDATA(song);
    QTemporaryDir home;
    QFile config(home.filePath(".asoundrc"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("pcm.!default {\n type file\n slave.pcm \"null\"\n file \"%1\"\n"
                                " format \"raw\"\n}\n")
                     .arg(home.filePath("played.raw"))
                     .toUtf8());
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.remove("CANTEREL_AUDIO_DEVICE");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(playTool, {"play", song, "--seconds", "0.6"});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("latency 0.")) << lines.join('|').toStdString();
    EXPECT_NE(lines[lines.size() - 2], "latency 0.000");
    // The file device takes data as fast as it comes, unpaced like no card, so a busy machine may
    // run the ring dry here: the count is reported; keeping it at 0 is the benchmark's job.
    EXPECT_TRUE(QRegularExpression("^underruns \\d+$").match(lines.last()).hasMatch())
        << lines.last().toStdString();
    const QByteArray errors = process.readAllStandardError();
    EXPECT_FALSE(errors.toLower().contains("jack")) << errors.toStdString();
    EXPECT_GT(QFile(home.filePath("played.raw")).size(), 0);
}

} // namespace
