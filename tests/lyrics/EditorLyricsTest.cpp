/*
 * Checks how lyrics text gets into the editor's working list, either from a string through
 * ParseEditorText or from the tail of a song file through LoadEditorLyrics. Both fill the global
 * EditSyllables and must leave the player's Syllables alone, so the fixture puts one entry in each
 * and the tests look for changes. A failed read keeps the old list.
 */
#include "lyrics/EditorLyrics.h"

#include "LyricsTestFiles.h"
#include "ui/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

std::vector<test::Timed> TimedEdit() {
    return test::TimedSyllables(EditSyllables);
}

class EditorLyricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLyricsModel();
        Syllables.Append(Syllable{"player", "player", 1, false});
        EditSyllables.Append(Syllable{"old", "old", 9, true});
    }
    void TearDown() override { ResetLyricsModel(); }

    RecordingDialogs dialogs;
    // Declared after dialogs, so the redirection ends before the recorder it points to is gone.
    ScopedDialogs scoped{dialogs};
    test::SongFolder dir;
};

TEST_F(EditorLyricsTest, ParsesIntoTheWorkingListOnly) {
    // Comma and point both work as decimal mark, and a negative time is kept. The flag is true for
    // "lo ", which a line break follows, and false for "world", the last syllable.
    ASSERT_TRUE(ParseEditorText(u"#Canterel\r\n[0,5]Hel[-0.15]lo \r\n[3]world\r\n#End Canterel"));
    EXPECT_EQ(TimedEdit(), (std::vector<test::Timed>{
                               {0.5, "Hel", false}, {-0.15, "lo ", true}, {3, "world", false}}));
    // LineText holds the whole line, though the syllable itself is just "Hel".
    EXPECT_EQ(EditSyllables[1].LineText, "Hello ");
    EXPECT_EQ(Syllables.UpperBound(), 1); // the player's lyrics are not touched
    EXPECT_TRUE(dialogs.calls.empty());

    // A block without lines is valid: it succeeds and empties the list.
    ASSERT_TRUE(ParseEditorText(u"#Canterel\r\n#End Canterel\r\n"));
    EXPECT_EQ(EditSyllables.UpperBound(), 0);
}

TEST_F(EditorLyricsTest, MalformedTextKeepsTheListAndSaysSo) {
    const SyllableArray before = EditSyllables;
    EXPECT_FALSE(ParseEditorText(u"#Canterel\r\n[1]a\r\nlead[2]b\r\n"));
    // The first line is well formed, yet nothing of it may reach the list.
    EXPECT_EQ(EditSyllables, before);
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(dialogs.calls[0].text, "Lyrics format doesn't seem to be valid.");
    EXPECT_EQ(dialogs.calls[0].icon, MessageIcon::Critical);
}

TEST_F(EditorLyricsTest, LoadsBothBlocksOfAFile) {
    const QString path = dir.write(
        "song.mp3", "AUDIO\r\n#Canterel\r\n[1]old\r\n#End Canterel\r\n\r\n#Canterel\r\n[2]a[3]b\r\n"
                    "#End Canterel\r\n\r\n#CTRGraphs\r\n#TITLE=T\r\n#IMAGE=pic.jpg%4\r\n"
                    "#IMAGE=/abs/p.jpg%5\r\n\r\n#End CTRGraphs");
    // The later of the two lyrics blocks wins.
    ASSERT_TRUE(LoadEditorLyrics(path));
    EXPECT_EQ(TimedEdit(), (std::vector<test::Timed>{{2, "a", false}, {3, "b", false}}));
    EXPECT_EQ(Graphs.Title, "T");
    ASSERT_EQ(Pictures.UpperBound(), 2);
    // A relative picture path is taken against the imported file's folder.
    EXPECT_EQ(Pictures[1].Path, dir.path("pic.jpg"));
    EXPECT_EQ(Pictures[2].Path, "/abs/p.jpg");
}

TEST_F(EditorLyricsTest, FilesWithoutAReadableBlock) {
    const SyllableArray before = EditSyllables;
    const struct {
        const char* name;
        // The NUL case passes its length, 16, because a plain C string would end at the first NUL.
        // In the unterminated case the earlier complete block is not used instead.
        QByteArray bytes;
    } cases[] = {
        {"no block", "AUDIO"},
        {"start only", "AUDIO#Canterel\r\n[1]a\r\n"},
        {"unterminated after a complete block",
         "#Canterel\r\n[1]a\r\n#End Canterel\r\n#Canterel\r\n[2]b\r\n"},
        {"NUL bytes", QByteArray("\0\0#End Canterel\0", 16)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(LoadEditorLyrics(dir.write("f.mp3", c.bytes))) << c.name;
        EXPECT_EQ(EditSyllables, before) << c.name;
    }
    EXPECT_FALSE(LoadEditorLyrics(dir.path("")));  // a folder
    EXPECT_FALSE(LoadEditorLyrics(dir.path("missing.mp3")));
    EXPECT_EQ(EditSyllables, before);
    EXPECT_EQ(Syllables.UpperBound(), 1);
    // Unlike malformed text given to ParseEditorText, these failures show no message.
    EXPECT_TRUE(dialogs.calls.empty());
}

} // namespace
} // namespace canterel
