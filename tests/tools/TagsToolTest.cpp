// canterel-tool tags: a save the song file refuses fails the command and says why on one line.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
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

} // namespace
