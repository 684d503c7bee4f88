#include "LyricsTestFiles.h"
#include "engine/MP3Class.h"
#include "lyrics/SongTitleText.h"

#include <gtest/gtest.h>
#include <memory>

namespace canterel {
namespace {

class SongTitleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
    void TearDown() override { CurrentTag.reset(); }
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
        EXPECT_EQ(GetSongTitle(CurrentTag.get()), c.line);
    }
}

TEST_F(SongTitleTest, FallsBackToTheSongsTagsAndName) {
    EXPECT_TRUE(GetSongTitle(CurrentTag.get()).isEmpty()); // no song open
    test::SongFolder dir;
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(dir.write("My Song.mp3", "no audio here"));
    CurrentTag->ReadFile();
    EXPECT_EQ(GetSongTitle(CurrentTag.get()), "My Song");
    Graphs.Title = "Own";
    EXPECT_EQ(GetSongTitle(CurrentTag.get()), "Own");
}

} // namespace
} // namespace canterel
