/*
 * Checks which lyrics readers set CurrentSyllable back to 0 while the karaoke window is shown,
 * while it is loaded but hidden, and while it is not loaded. Told runs one reader and turns the
 * outcome into a yes or no. The song carries a Lyrics3 block and has .lrc and .kok files beside
 * it, so each reader has something to read in every window state.
 */
#include "LyricsTestFiles.h"
#include "ui/Forms.h"
#include "display/Lyric.h"
#include "engine/MP3Class.h"
#include "lyrics/KokReader.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LrsReader.h"
#include "lyrics/Lyrics3Reader.h"

#include <functional>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// The karaoke window hears of new lyrics (its lines start again at syllable 0) from the block
// reader while it is loaded, and from the other readers while it is shown.
class LyricNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLyricsModel();
        CurrentTag = std::make_unique<MP3Class>();
        CurrentTag->setFilename(dir.write("song.mp3", "LYRICSBEGIN[00:01.00]a\r\nLYRICSEND"));
        OpenSongTags = CurrentTag->TagNames();
        dir.write("song.lrc", "[00:01.00]a\n");
        dir.write("song.kok", "a;1,0000;\n");
    }
    // Unloading the window after each test lets NoWindowNoNotice start without one, whichever test
    // ran before it.
    void TearDown() override {
        unload<Lyric>();
        CurrentTag.reset();
    }

    // Starts from 5 so that a 0 afterwards can only come from the read. A failed read is reported
    // separately, so it can't pass for a missing notice.
    bool Told(const std::function<bool()>& read) {
        CurrentSyllable = 5;
        EXPECT_TRUE(read());
        return CurrentSyllable == 0;
    }

    test::SongFolder dir;
};

TEST_F(LyricNoticeTest, ShownWindowIsTold) {
    form<Lyric>();
    EXPECT_TRUE(Told([] { return ParseLrs(u"#Canterel\r\n[1]a\r\n"); }));
    EXPECT_TRUE(Told([] { return LoadLrc(CurrentTag->Filename()); }));
    EXPECT_TRUE(Told([] { return LoadKok(CurrentTag->Filename()); }));
    EXPECT_TRUE(Told([] { return LoadLyrics3(CurrentTag->Filename()); }));
}

TEST_F(LyricNoticeTest, HiddenWindowIsToldOnlyByTheBlockReader) {
    form<Lyric>();
    LyricWindowShown = false; // hidden by its key, still loaded
    EXPECT_TRUE(Told([] { return ParseLrs(u"#Canterel\r\n[1]a\r\n"); }));
    EXPECT_FALSE(Told([] { return LoadLrc(CurrentTag->Filename()); }));
    EXPECT_FALSE(Told([] { return LoadKok(CurrentTag->Filename()); }));
    EXPECT_FALSE(Told([] { return LoadLyrics3(CurrentTag->Filename()); }));
}

TEST_F(LyricNoticeTest, NoWindowNoNotice) {
    EXPECT_FALSE(Told([] { return ParseLrs(u"#Canterel\r\n[1]a\r\n"); }));
    EXPECT_FALSE(Told([] { return LoadLrc(CurrentTag->Filename()); }));
    // The readers must not load the window themselves just to tell it something.
    EXPECT_FALSE(isLoaded<Lyric>());
}

} // namespace
} // namespace canterel
