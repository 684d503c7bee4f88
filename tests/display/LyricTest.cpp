#include "display/Lyric.h"

#include "core/Forms.h"
#include "core/ThemeClass.h"
#include "lyrics/LyricsModel.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

class LyricTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSongLyrics();
        ResetGraphs();
        WidestLine.clear();
    }
    void TearDown() override { unload<Lyric>(); }
};

TEST_F(LyricTest, ShownFlagFollowsLoadAndUnload) {
    EXPECT_FALSE(LyricWindowShown);
    form<Lyric>();
    EXPECT_TRUE(LyricWindowShown);
    unload<Lyric>();
    EXPECT_FALSE(LyricWindowShown);
}

TEST_F(LyricTest, ChangeLyricsTakesTheSongsPicturesAndStartsAgain) {
    Graphs.Picture = QStringLiteral("/songs/back.jpg");
    Pictures.Append(KaraokePicture{"/songs/a.jpg", 5, {}, {}, 0});
    Pictures.Append(KaraokePicture{"/songs/b.jpg", 0, {}, {}, 0});
    PictureTimeline.Append(PictureTimelineEntry{0, 2});
    PictureTimeline.Append(PictureTimelineEntry{5, 1});
    CurrentSyllable = 9;
    Lyric& window = form<Lyric>();
    window.ChangeLyrics();
    EXPECT_EQ(CurrentSyllable, 0);
    EXPECT_EQ(window.PicturePath(), "/songs/back.jpg");
    EXPECT_EQ(window.ShownPicture(), 2);

    PictureTimeline[1].Time = 1;
    window.ChangeLyrics();
    EXPECT_EQ(window.ShownPicture(), 0);
}

TEST_F(LyricTest, ChangeLyricsTakesTheSongsColoursElseThePreferences) {
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
    Theme->SetLyricsHighlightColor(0x123456);
    Theme->SetLyricsBackColor(7);
    Graphs.ForeColor = 255;
    Graphs.OutlineColor2 = 0;
    Lyric& window = form<Lyric>();
    window.ChangeLyrics();
    EXPECT_EQ(window.Colors().Fore, 255);
    EXPECT_EQ(window.Colors().Highlight, 0x123456);
    EXPECT_EQ(window.Colors().Outline[1], 0);
    EXPECT_EQ(window.Colors().Outline[0], Theme->LyricsOutlineColor1());
    EXPECT_EQ(window.Colors().Back, 7);
    Theme.reset();
}

TEST_F(LyricTest, FitLyricsFollowsTheWidestLine) {
    Lyric& window = form<Lyric>();
    const int settingsSize = window.FontSize();
    window.FitLyrics();
    EXPECT_EQ(window.FontSize(), settingsSize);

    window.resize(300, 200);
    WidestLine = QStringLiteral("A rather long line of lyrics to sing");
    window.FitLyrics();
    const int narrow = window.FontSize();
    EXPECT_LT(narrow, settingsSize);

    window.resize(3000, 200);
    window.FitLyrics();
    EXPECT_GT(window.FontSize(), narrow);
}

} // namespace
} // namespace canterel
