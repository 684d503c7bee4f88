// The CD+G window's load, play, pause and stop as the song's open and the transport drive them.
#include "display/CDG.h"

#include "core/Forms.h"
#include "core/RecordingDialogs.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

class CDGTest : public ::testing::Test {
protected:
    void TearDown() override {
        UnloadAllForms();
        CdgMode = false;
    }

    // Packets 0 and 2 are graphics packets (a border preset and a tile block), 1 is not.
    QString writeSmallFile() {
        QByteArray bytes(3 * 24, '\0');
        bytes[0] = 9;
        bytes[1] = 2;
        bytes[48] = char(0xC9);
        bytes[49] = 6;
        const QString path = dir_.filePath("small.cdg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
};

TEST_F(CDGTest, EmptyNameAnswersFalseAndStaysInCdgMode) {
    CDG& window = form<CDG>();
    EXPECT_FALSE(window.LoadCDG(QString()));
    EXPECT_TRUE(CdgMode);
    EXPECT_EQ(window.ReplayState(), "stop");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CDGTest, LoadShowsTheWindowInPlaceOfTheLyrics) {
    form<Lyric>().show();
    CDG& window = form<CDG>();
    EXPECT_TRUE(CdgWindowOpen);
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    EXPECT_FALSE(CdgWindowOpen);
    EXPECT_TRUE(CdgMode);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(form<Lyric>().isVisible());
    EXPECT_TRUE(window.bPic()->isVisible());
    EXPECT_EQ(window.CurrentPacket(), 0);
    EXPECT_EQ(window.Packets().CdgPackets.size(), 4u);
    ASSERT_EQ(window.Packets().CdgTimeIndex.size(), 2u);
    EXPECT_EQ(window.Packets().CdgTimeIndex[1].Packet, 2);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(CDGTest, MissingFileIsReportedAndStillAnswersTrue) {
    CDG& window = form<CDG>();
    EXPECT_TRUE(window.LoadCDG(dir_.filePath("gone.cdg")));
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].title, "Path Not Found");
    EXPECT_EQ(dialogs_.calls[0].text, "The selected file cannot be found in the path specified!");
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(window.bPic()->isVisible());
    EXPECT_FALSE(CdgWindowOpen);
    EXPECT_TRUE(CdgMode);
}

TEST_F(CDGTest, PauseAndStopSetTheReplayState) {
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    window.PauseCDG();
    EXPECT_EQ(window.ReplayState(), "pause");
    window.StopCDG();
    EXPECT_EQ(window.ReplayState(), "stop");
    EXPECT_FALSE(CdgMode);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Packets().CdgPackets.size(), 1u);
    EXPECT_EQ(window.Packets().CdgTimeIndex.size(), 1u);
    EXPECT_EQ(window.CurrentPacket(), 0);
}

TEST_F(CDGTest, PlayOutsideCdgModeChangesNothing) {
    CDG& window = form<CDG>();
    window.PauseCDG();
    CdgMode = false;
    window.PlayCDG();
    EXPECT_EQ(window.ReplayState(), "pause");
    EXPECT_EQ(PlayState, StateStopped);
}

TEST_F(CDGTest, RealSongLoads) {
    const QString path = test::testData("cdg/Weatherly - Danny Boy.cdg");
    CANTEREL_REQUIRE_TESTDATA(path);
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(path));
    EXPECT_EQ(window.Packets().CdgPackets.size(), 1574592u / 24 + 1);
    EXPECT_GT(window.Packets().CdgTimeIndex.size(), 1000u);
}

} // namespace
} // namespace canterel
