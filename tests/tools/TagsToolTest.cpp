// canterel-tool tags: a save the song file refuses fails the command and says why on one line.
#include "ToolRun.h"
#include "support/ForeignName.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::RunTool;

TEST(TagsTool, ARefusedSaveFailsAndSaysWhy) {
    const QString mp3 = canterel::test::testData(QStringLiteral("mp3/id3v1v2-combined.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(QFile::copy(mp3, song));
    QFile::setPermissions(song, QFile::ReadOwner);
    const canterel::test::ToolRun run =
        RunTool({QStringLiteral("tags"), song, QStringLiteral("--set"), QStringLiteral("v2.title=New"),
                 QStringLiteral("--save")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines().contains(QStringLiteral("save=failed")));
    EXPECT_TRUE(run.lines().contains(QStringLiteral("message=Can't write both ID3v1 and Id3v2 tag. / ") +
                                     song + QStringLiteral(": the file is read-only")))
        << run.out.toStdString();
}

// ID3 tags belong to MPEG audio: asked to change those of an Ogg or WAV file (which an ID3v2 tag
// in front would make unplayable), the tool refuses with the reason and leaves the file as it was.
TEST(TagsTool, FilesThatAreNotMpegAudioKeepTheirBytes) {
    QTemporaryDir dir;
    const QStringList changes[] = {
        {QStringLiteral("--id3v2"), QStringLiteral("on"), QStringLiteral("--set"),
         QStringLiteral("v2.title=New"), QStringLiteral("--save")},
        {QStringLiteral("--id3v1"), QStringLiteral("on"), QStringLiteral("--save")},
        {QStringLiteral("--copy-from-v1"), QStringLiteral("--save")},
    };
    for (const char* name : {"ogg/bell.oga", "wav/question.wav"}) {
        const QString source = canterel::test::testData(QString::fromLatin1(name));
        CANTEREL_REQUIRE_TESTDATA(source);
        const QString song = dir.filePath(QFileInfo(source).fileName());
        ASSERT_TRUE(QFile::copy(source, song));
        QFile original(source);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        for (const QStringList& change : changes) {
            const canterel::test::ToolRun run = RunTool(QStringList{QStringLiteral("tags"), song} + change);
            EXPECT_EQ(run.exitCode, 1) << name;
            EXPECT_TRUE(run.err.contains(song + QStringLiteral(" is not MPEG audio"))) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << name;
            QFile after(song);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), before) << name;
        }
        EXPECT_EQ(RunTool({QStringLiteral("tags"), song}).exitCode, 0) << "looking is allowed";
    }
}

// A song whose name on disk is not UTF-8 (an old collection's Latin-1 name), given on the command
// line as its bytes: refused for its name, not as something other than MPEG audio.
TEST(TagsTool, ASongNamedInLatin1IsRefusedForItsName) {
    const QString mp3 = canterel::test::testData(QStringLiteral("mp3/id3v1v2-combined.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    QTemporaryDir dir;
    const canterel::test::CopyUnderName copy(mp3, dir.path(), "caf\xE9.mp3");
    ASSERT_FALSE(copy.path().isEmpty());
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" tags \"$(printf '%s/caf\\351.mp3' \"$1\")\" "
                                "--set v2.title=New --save"),
                 QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool"), dir.path()});
    ASSERT_TRUE(shell.waitForFinished(120000));
    const QString err = QString::fromUtf8(shell.readAllStandardError());
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("its name on disk, \"caf\\xE9.mp3\", is not UTF-8")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("not MPEG audio"))) << err.toStdString();
}

} // namespace
