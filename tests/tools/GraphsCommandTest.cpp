// canterel-tool graphs --save: the settings given are saved into the song and read back.
#include "ToolRun.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList runGraphs(const QStringList& args, int* exitCode) {
    const canterel::test::ToolRun result = canterel::test::RunTool(args);
    *exitCode = result.exitCode;
    return result.lines();
}

TEST(GraphsCommand, SavedSettingsReadBackAsSet) {
    const QString source = canterel::test::testData("mp3/id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(source);
    QTemporaryDir dir;
    const QString song = dir.filePath("song.mp3");
    ASSERT_TRUE(QFile::copy(source, song));
    // QFile::copy takes over the source's permissions, so the copy of a read-only test song could
    // not be written by --save.
    QFile::setPermissions(song, QFile::ReadOwner | QFile::WriteOwner);
    QFile original(source);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();

    int code = -1;
    const QStringList lines =
        runGraphs({"graphs", song, "--set", "ARTIST=Me", "--set", "OUTLINE COLOR 3=0", "--set",
             "LAYOUT=1", "--image", "pic.jpg%0", "--image", "/x/b.png%35%Slide%5%Left", "--save"},
            &code);
    EXPECT_EQ(code, 0);
    // Settings not given print as empty or -1, so the 0 given for outline color 3 must come back
    // as a value of its own. The relative pic.jpg comes back under the song's folder, /x/b.png as
    // it was; "/x/b.png%35%Slide%5%Left" prints in the order 35, path, Slide, Left, 5.
    EXPECT_EQ(lines, (QStringList{"artist: Me", "title: ", "picture: ", "fore color: -1",
                                  "highlight color: -1", "outline color 1: -1",
                                  "outline color 2: -1", "outline color 3: 0",
                                  "outline color 4: -1", "back color: -1", "alignment: -1",
                                  "layout: 1", "image: 0\t" + dir.filePath("pic.jpg") + "\t\t\t0",
                                  "image: 35\t/x/b.png\tSlide\tLeft\t5"}));
    QFile saved(song);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray after = saved.readAll();
    // An ID3v1 tag is the last 128 bytes of a file: what the save adds must lie between the bytes
    // ahead of it and the tag, both unchanged.
    EXPECT_EQ(after.first(before.size() - 128), before.first(before.size() - 128));
    EXPECT_EQ(after.last(128), before.last(128));

    // A song that may not be written is refused and left as it was.
    QFile::setPermissions(song, QFile::ReadOwner);
    runGraphs({"graphs", song, "--set", "TITLE=T", "--save"}, &code);
    EXPECT_EQ(code, 1);
    ASSERT_TRUE(saved.seek(0));
    EXPECT_EQ(saved.readAll(), after);

    // The song is still read-only here, so 2 and not 1 shows that the unknown key decides the exit
    // code.
    runGraphs({"graphs", song, "--set", "NO SUCH KEY=1", "--save"}, &code);
    EXPECT_EQ(code, 2);
}

} // namespace
