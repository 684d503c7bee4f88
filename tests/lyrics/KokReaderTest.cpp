/*
 * Tests LoadKok, which reads the .kok text beside a song into the shared lyrics model. The text is
 * a run of fields ended by semicolons: a field shaped like a time sets the time of the syllable
 * before it, and another field starts a new syllable. A line break marks the syllable before it as
 * the end of its line. The fixture resets the model and opens a song, since these globals carry
 * over between tests.
 */
#include "lyrics/KokReader.h"

#include "LyricsTestFiles.h"
#include "engine/MP3Class.h"
#include "lyrics/LyricsFileText.h"
#include "ui/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Timed;
using test::TimedSyllables;

class KokReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLyricsModel();
        CurrentTag = std::make_unique<MP3Class>();
        CurrentTag->setFilename(dir.write("song.mp3", "audio"));
        // Taken after the file name is set: SongTitle is expected to come out as "song", the name
        // of the file.
        OpenSongTags = CurrentTag->TagNames();
    }
    void TearDown() override { CurrentTag.reset(); }

    // Passes the song's path, not that of the .kok file, which LoadKok finds by itself. The tables
    // call this repeatedly with no reset between, so a read must replace the syllables of the one
    // before.
    bool Load(const QByteArray& kok) {
        dir.write("song.kok", kok);
        return LoadKok(CurrentTag->Filename());
    }

    test::SongFolder dir;
};

TEST_F(KokReaderTest, ReadsTextsTimesAndLines) {
    ASSERT_TRUE(Load("Hel;12,5000;lo ;13,1200;\r\nworld;14,0000;\r\n"));
    const std::vector<Timed> expected{
        {12.5, "Hel", false}, {13.12, "lo ", true}, {14, "world", true}};
    EXPECT_EQ(TimedSyllables(), expected);
    EXPECT_EQ(Syllables[1].LineText, "Hello ");
    EXPECT_EQ(Syllables[3].LineText, "world");
    EXPECT_TRUE(KokLyrics);
    EXPECT_EQ(SongTitle, "song");
    EXPECT_FALSE(WidestLine.isEmpty());
}

TEST_F(KokReaderTest, TimeFields) {
    // A time is one to four digits, a comma and exactly four digits. Seconds are rounded to
    // thousandths, with ties going to the even one: 0,0005 gives 0 but 0,0015 gives 0.002.
    struct Case {
        const char* field;
        bool isTime;
        double seconds;
    } cases[] = {
        {"12,3456", true, 12.346}, {"12,5000", true, 12.5},  {"1234,0001", true, 1234.0},
        {"0,0005", true, 0.0},     {"0,0015", true, 0.002},  {"3,1415", true, 3.142},
        {"5,0000", true, 5.0},     {"12,34565", false, 0},   {"12.5000", false, 0},
        {"12,50", false, 0},       {"12345,0000", false, 0}, {",0000", false, 0},
        {"1a,0000", false, 0},     {"", false, 0},           {" 1,0000", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsKokTime(QString::fromLatin1(c.field)), c.isTime) << c.field;
        if (c.isTime) {
            EXPECT_DOUBLE_EQ(KokTime(QString::fromLatin1(c.field)), c.seconds) << c.field;
        }
    }
}

TEST_F(KokReaderTest, FieldOrderCases) {
    // A syllable without a time stays at 0, and of two times the later one wins. Text after a
    // line's last semicolon is dropped, as "tail" shows, while an empty field still counts as a
    // syllable.
    struct Case {
        const char* text;
        std::vector<Timed> syllables;
    } cases[] = {
        {"a;b;2,0000;", {{0, "a", false}, {2, "b", false}}},
        {"a;1,0000;2,0000;", {{2, "a", false}}},
        {"a;;b;", {{0, "a", false}, {0, "", false}, {0, "b", false}}},
        {"a;1,0000;tail", {{1, "a", false}}},
        {"no separators\r\nx;", {{0, "x", false}}},
        {"a;1,0000;\r\n\r\nb;2,0000;", {{1, "a", true}, {2, "b", false}}},
        {"a;1,0000;\nb;2,0000;\n", {{1, "a", true}, {2, "b", true}}},
        {"12.5000;", {{0, "12.5000", false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.text), !c.syllables.empty()) << c.text;
        EXPECT_EQ(TimedSyllables(), c.syllables) << c.text;
    }
}

TEST_F(KokReaderTest, TimeBeforeAnySyllableSetsThePlaceholder) {
    // Index 0 is a placeholder and real syllables start at 1, so a leading time lands at index 0
    // and UpperBound still counts just "a".
    ASSERT_TRUE(Load("7,0000;a;1,0000;"));
    EXPECT_EQ(Syllables.UpperBound(), 1);
    EXPECT_DOUBLE_EQ(Syllables[0].Time, 7.0);
}

TEST_F(KokReaderTest, NothingReadLeavesTheFlag) {
    dir.write("song.kok", "");
    Syllables.Append(Syllable{"x", "x", 1, true});
    EXPECT_FALSE(LoadKok(CurrentTag->Filename()));
    EXPECT_EQ(Syllables.UpperBound(), 0);
    EXPECT_FALSE(KokLyrics);
    EXPECT_FALSE(Load("1,0000;"));
    EXPECT_FALSE(KokLyrics);
}

TEST_F(KokReaderTest, MissingFileClearsTheLyrics) {
    Syllables.Append(Syllable{"x", "x", 1, true});
    EXPECT_FALSE(LoadKok(CurrentTag->Filename()));
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(KokReaderTest, BadInputIsBounded) {
    EXPECT_TRUE(Load(QByteArray(10'000'000, 'x') + ";"));
    EXPECT_EQ(Syllables[1].Text.size(), 10'000'000);
    EXPECT_TRUE(Load(QByteArray(1'000'000, ';')));
    EXPECT_EQ(Syllables.UpperBound(), 1'000'000);
    // The explicit length of 7 keeps the NUL byte in the text. The bytes FF FE are not valid UTF-8
    // and still make a second syllable.
    EXPECT_TRUE(Load(QByteArray("a\0b;\xff\xfe;", 7)));
    EXPECT_EQ(Syllables.UpperBound(), 2);
}

// Every field but a time is a syllable, an empty one too, and each costs its memory and work in
// the player, the editor and the karaoke window: a text that gives more than MostLyricsSyllables
// is refused whole, with the reason, however few bytes make them.
TEST_F(KokReaderTest, TextOfMoreSyllablesThanAnyLyricsIsRefused) {
    RecordingDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    const qsizetype most = MostLyricsSyllables;
    // A timed pair gives one syllable, so most pairs plus "b;" make most + 1. Times alone give
    // none, which is an empty read and not a refusal.
    const struct {
        const char* shape;
        QByteArray text;
        int syllables;
        bool refused;
    } cases[] = {
        {"empty fields", QByteArray(most, ';'), MostLyricsSyllables, false},
        {"empty fields, one more", QByteArray(most + 1, ';'), 0, true},
        {"empty lines of one field", QByteArray(";\n").repeated(most + 1), 0, true},
        {"timed syllables", QByteArray("a;1,0000;").repeated(most) + "b;", 0, true},
        {"times alone: no syllable", QByteArray("1,0000;").repeated(most + 1), 0, false},
    };
    for (const auto& c : cases) {
        // A leftover syllable, so that a bound of 0 proves the read cleared the list.
        Syllables.Append(Syllable{"x", "x", 1, true});
        dialogs.calls.clear();
        EXPECT_EQ(Load(c.text), c.syllables > 0) << c.shape;
        EXPECT_EQ(Syllables.UpperBound(), c.syllables) << c.shape;
        if (!c.refused) {
            EXPECT_TRUE(dialogs.calls.empty()) << c.shape;
            continue;
        }
        ASSERT_EQ(dialogs.calls.size(), 1u) << c.shape;
        EXPECT_TRUE(dialogs.calls[0].text.endsWith(
            QStringLiteral("the lyrics would hold more than %1 syllables").arg(most)))
            << c.shape << ": " << dialogs.calls[0].text.toStdString();
    }
}

} // namespace
} // namespace canterel
