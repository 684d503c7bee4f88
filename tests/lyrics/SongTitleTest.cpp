/*
 * Checks the title lines that GetSongTitle and TitleScreenSongTitle build from two sources: the
 * artist and title in the global Graphs settings, and the tag names of the song open in
 * CurrentTag. A test sets the fields it needs, opens a song where one is wanted, and passes
 * tagNames() to the function under test. Graphs and CurrentTag outlive a single test, so the
 * fixture resets the lyrics model before each one and closes the song after it.
 */
#include "LyricsTestFiles.h"
#include "engine/MP3Class.h"
#include "lyrics/SongTitleText.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <memory>

namespace canterel {
namespace {

class SongTitleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
    void TearDown() override { CurrentTag.reset(); }

    // The names of the song's tags as the song's open hands them to the lyrics.
    const SongTagNames* tagNames() {
        if (!CurrentTag) return nullptr;
        names_ = CurrentTag->TagNames();
        return &names_;
    }

    // Keeps the names alive after tagNames() returns, since callers get a pointer to this member.
    // The next call with a song open overwrites it.
    SongTagNames names_;
};

TEST_F(SongTitleTest, JoinsArtistAndTitleOfTheDisplaySettings) {
    struct Case {
        const char* artist;
        const char* title;
        const char* line;
    } cases[] = {{"A", "T", "A|T"}, {"A", "", "A"}, {"", "T", "T"}};
    for (const Case& c : cases) {
        Graphs.Artist = c.artist;
        Graphs.Title = c.title;
        EXPECT_EQ(GetSongTitle(tagNames()), c.line);
    }
}

TEST_F(SongTitleTest, FallsBackToTheSongsTagsAndName) {
    EXPECT_TRUE(GetSongTitle(tagNames()).isEmpty()); // no song open
    test::SongFolder dir;
    CurrentTag = std::make_unique<MP3Class>();
    // The file holds no audio, so the result of ReadFile is left unchecked. The title then comes
    // from the file name without its extension.
    CurrentTag->setFilename(dir.write("My Song.mp3", "no audio here"));
    CurrentTag->ReadFile();
    EXPECT_EQ(GetSongTitle(tagNames()), "My Song");
    Graphs.Title = "Own";
    EXPECT_EQ(GetSongTitle(tagNames()), "Own");
}

// The title screen takes each missing field from the tags on its own; the lyrics block's line
// takes the tags' pair only when the song sets neither.
TEST_F(SongTitleTest, TheTitleScreenFillsEachMissingFieldFromTheTags) {
    const QString song = test::testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(song);
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(song);
    ASSERT_TRUE(CurrentTag->ReadFile());
    struct Case {
        const char* artist;
        const char* title;
        const char* screen;
        const char* block;
    } cases[] = {
        {"Own Artist", "", "Own Artist|Danny Boy", "Own Artist"},
        {"", "Own Title", "Frederick Weatherly|Own Title", "Own Title"},
        {"", "", "Frederick Weatherly|Danny Boy", "Frederick Weatherly|Danny Boy"},
        {"A", "T", "A|T", "A|T"},
    };
    for (const Case& c : cases) {
        Graphs.Artist = c.artist;
        Graphs.Title = c.title;
        EXPECT_EQ(TitleScreenSongTitle(tagNames()), c.screen);
        EXPECT_EQ(GetSongTitle(tagNames()), c.block);
    }
}

TEST_F(SongTitleTest, TheTitleScreenFallsBackToTheFileNameAlone) {
    Graphs.Title = "Own";
    EXPECT_EQ(TitleScreenSongTitle(nullptr), "Own"); // no song open
    test::SongFolder dir;
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(dir.write("My Song.mp3", "no audio here"));
    CurrentTag->ReadFile();
    // With "Own" still set, the title would come from the settings and the file name would not be
    // reached.
    Graphs.Title.clear();
    EXPECT_EQ(TitleScreenSongTitle(tagNames()), "My Song");
}

} // namespace
} // namespace canterel
