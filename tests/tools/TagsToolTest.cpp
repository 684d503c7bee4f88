// canterel-tool tags: a save the song file refuses fails the command and says why on one line.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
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

} // namespace
