// Import lyrics: LRC, KOK, media and MIDI files into the editor's working list.
#include "editor/LyricsImport.h"

#include "lyrics/LyricsTestFiles.h"
#include "ui/RecordingDialogs.h"
#include "ui/cFileDialog.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/SongFileBytes.h"
#include "midi/MidiFixtures.h"
#include "platform/midi/SmfFile.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Timed;

// Takes the rows from the global EditSyllables at the moment of the call, so it has to run after
// the import whose result it compares.
std::vector<Timed> TimedEdit() {
    return test::TimedSyllables(EditSyllables);
}

// Gives each test one row in each of two global lists: Syllables, which an import must leave
// alone, and EditSyllables, which it replaces on success and must restore on failure. With both
// lists filled beforehand, a wrongly cleared list shows up as well as a wrongly filled one.
class LyricsImportTest : public ::testing::Test {
protected:
    // The lists outlive a test, so they are emptied before the two rows go in; from here on
    // Syllables.UpperBound() is 1.
    void SetUp() override {
        ResetLyricsModel();
        Syllables.Append(Syllable{"player", "player", 1, false});
        EditSyllables.Append(Syllable{"kept", "kept", 9, true});
    }
    void TearDown() override { ResetLyricsModel(); }

    // Writes the bytes into the test's own folder and returns the full path. The file is closed
    // when `file` goes out of scope, so the content is on disk before an import opens it. Writing
    // a name again truncates the old file, which lets several cases share "a.lrc"; empty bytes
    // leave an empty file.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Imports `path` as if chosen in the dialog; the path the import answers.
    QString import(const QString& path) {
        // The answer has to be queued before the call, since the import asks for its file while it
        // runs. One path is a list of one; an empty list stands for a cancelled dialog.
        dialogs.fileAnswers.push_back({path});
        return ImportKaraoke(dialog, nullptr);
    }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    // Refers to `dialogs`, so it must be declared after it: members are destroyed in reverse
    // order, and this one has to go first.
    ScopedDialogs scoped{dialogs};
    cFileDialog dialog;
};

TEST_F(LyricsImportTest, LrcAndKokTexts) {
    // The flag in a row is true on the last syllable of a line. A line with several times gives a
    // row for each, sorted among the others: "Chorus" at 12.5 and 90 with "Verse" at 40 between
    // them. "[1:02.50]" is 60 + 2.5 = 62.5 s, while a fraction of one digit gives no row. In a KOK
    // file the time follows its text and needs a comma: "12.4000" becomes a syllable of its own,
    // and both rows get time 0.
    const struct {
        const char* name;
        const char* file;
        QByteArray text;
        std::vector<Timed> rows;
    } cases[] = {
        {"one line", "a.lrc", "[00:12.50]Hello\r\n", {{12.5, "Hello", true}}},
        {"two tags sorted",
         "a.lrc",
         "[00:12.50][01:30.00]Chorus\r\n[00:40.00]Verse\r\n",
         {{12.5, "Chorus", true}, {40, "Verse", true}, {90, "Chorus", true}}},
        {"word times",
         "a.lrc",
         "[00:12.00]Hel<00:12.40>lo <00:12.80>world\r\n",
         {{12, "Hel", false}, {12.4, "lo ", false}, {12.8, "world", true}}},
        {"one-digit minutes, three-digit fraction",
         "a.lrc",
         "[1:02.50]x\r\n[00:12.345]y\r\n[00:12.3]skipped\r\n",
         {{12.345, "y", true}, {62.5, "x", true}}},
        {"information lines", "a.lrc", "[ar:Artist]\r\n[offset:+100]\r\n[00:01.00]a\r\n", {{1, "a", true}}},
        {"rejected tag, brackets dropped",
         "a.lrc",
         "[00:12.00]Hello [you]\r\n[00:13.00]Hello [you\r\n",
         {{12, "", true}, {13, "00:13.00Hello you", true}}},
        {"line feeds alone", "a.lrc", "[00:01.00]a\n[00:02.00]b\n", {{1, "a", true}, {2, "b", true}}},
        {"kok", "a.kok", "Hel;12,4000;lo;12,8000;\r\nworld;13,0000;\r\n",
         {{12.4, "Hel", false}, {12.8, "lo", true}, {13, "world", true}}},
        {"kok without the last line end", "a.kok", "Hel;12,4000;\r\nworld;13,0000;",
         {{12.4, "Hel", true}, {13, "world", false}}},
        {"kok of our export, one-digit seconds", "a.kok", "a;0,0000;b;3,1420;\r\n\r\n",
         {{0, "a", false}, {3.142, "b", true}}},
        {"kok time with a point is text", "a.kok", "a;12.4000;\r\n",
         {{0, "a", false}, {0, "12.4000", true}}},
    };
    // All cases run on the same lists, so a row left from the case before, or the "kept" row,
    // would break the comparison.
    for (const auto& c : cases) {
        const QString path = write(c.file, c.text);
        // A successful import answers the chosen path; a refused or cancelled one answers an empty
        // string.
        EXPECT_EQ(import(path), path) << c.name;
        EXPECT_EQ(TimedEdit(), c.rows) << c.name;
    }
    EXPECT_EQ(Syllables.UpperBound(), 1); // the player's lyrics are the caller's to change
    // One recorded call for each import is the file dialog itself, so a message box in any case
    // would raise the count.
    EXPECT_TRUE(dialogs.calls.size() == std::size(cases));
}

TEST_F(LyricsImportTest, LineTextsOfImportedRows) {
    import(write("a.lrc", "[00:01.00]a<00:02.00>b\r\n[00:03.00]c\r\n"));
    // Rows count from 1: "a" and "b" are rows 1 and 2 of the first line and have its whole text
    // "ab", and row 3 begins the second line.
    EXPECT_EQ(EditSyllables[1].LineText, "ab");
    EXPECT_EQ(EditSyllables[3].LineText, "c");
}

// A long line holding "[" keeps one cleaned line text that all its syllables share: a copy for
// each syllable grows with the square of the line (an 80 KB line took gigabytes).
TEST_F(LyricsImportTest, BracketsLeaveOneLineTextPerLine) {
    constexpr int Words = 2000;
    const auto repeated = [](const QByteArray& part, int times) {
        QByteArray line;
        for (int i = 0; i < times; ++i) line += part;
        return line;
    };
    // The counts include the closing "x" line. The KOK text gives 2000 + 1 rows. The first LRC
    // text gives 2000 + 2, because "[00:00.00]" stands before the first word time and makes a row
    // without text. The last one gives 40 + 1, one row for each repeated time. A null `word` marks
    // the case where the rows have the whole line as their text.
    const struct {
        const char* name;
        QByteArray text;
        int syllables;
        const char* word;
    } cases[] = {
        {"a.kok", repeated("a[b;", Words) + "\r\nx;\r\n", Words + 1, "ab"},
        {"a.lrc", "[00:00.00]" + repeated("<00:00.01>a[", Words) + "\r\n[00:09.00]x\r\n", Words + 2, "a"},
        // A "[" without "]" makes the whole line the text of each of its times.
        {"b.lrc", repeated("[00:00.01]", 40) + "a[b\r\n[00:09.00]x\r\n", 41, nullptr},
    };
    for (const auto& c : cases) {
        const QString path = write(c.name, c.text);
        ASSERT_EQ(import(path), path) << c.name;
        // Stops the test on a wrong count, because the checks below index rows up to c.syllables.
        ASSERT_EQ(EditSyllables.UpperBound(), c.syllables) << c.name;
        const Syllable& first = EditSyllables[1];
        EXPECT_FALSE(first.LineText.contains(u'[')) << c.name;
        if (c.word) {
            EXPECT_EQ(first.LineText, QString(QLatin1String(c.word)).repeated(Words)) << c.name;
        }
        // Row 1 is the one compared against, and the last row belongs to the "x" line, so both
        // stay out of the loop.
        for (int i = 2; i < c.syllables; ++i) {
            const Syllable& s = EditSyllables[i];
            if (c.word) {
                EXPECT_EQ(s.Text, QLatin1String(c.word)) << c.name << " " << i;
                // Compares addresses, not characters: QString copies share one buffer until one is
                // changed, so equal pointers prove that no second copy of the line was made. Equal
                // text in separate buffers would fail here.
                ASSERT_EQ(s.LineText.constData(), first.LineText.constData()) << c.name << " " << i;
            } else { // the same line at every time: one text for all of them
                ASSERT_EQ(s.Text.constData(), first.Text.constData()) << c.name << " " << i;
            }
        }
        EXPECT_EQ(EditSyllables[c.syllables].LineText, QStringLiteral("x")) << c.name;
    }
}

TEST_F(LyricsImportTest, SharedLrcFilesGiveWhatThePlayerReads) {
    for (const char* name : {"lrc/sample.lrc", "lrc/meet-me-in-november.lrc", "lrc/meet_me_in_november.lrc"}) {
        const QString path = test::testData(name);
        CANTEREL_REQUIRE_TESTDATA(path);
        ASSERT_EQ(import(path), path) << name;
        // Copied before the player's parser runs, so that nothing it does to the global lists can
        // alter the imported rows.
        const SyllableArray imported = EditSyllables;
        const SongFileBytes file(path);
        ASSERT_TRUE(ParseLrcLines(QString::fromUtf8(file.Bytes())));
        EXPECT_EQ(imported.UpperBound(), Syllables.UpperBound()) << name;
        // Guards the comparison above, which two empty lists would also pass.
        EXPECT_GT(imported.UpperBound(), 5) << name;
    }
}

TEST_F(LyricsImportTest, NothingFoundRestoresTheList) {
    const SyllableArray before = EditSyllables;
    const QString midi = test::testData("midi/test.mid");
    // The two 50 MiB files exceed the 16 MiB limit for lyrics. "nul.lrc" needs its length of 5
    // given, since the text would otherwise end at the first zero byte. In "broken.mp3" a complete
    // block is followed by one without an end marker, and the complete one does not rescue the
    // import.
    QStringList files{
        write("plain.mp3", "just audio"),
        write("binary.lrc", QByteArray(50 << 20, '\xff')),
        write("binary.kok", QByteArray(50 << 20, '\x85')),
        write("nul.lrc", QByteArray("\0[\0]\0", 5)),
        write("broken.mp3", "#Canterel\r\n[1]a\r\n#End Canterel\r\n#Canterel\r\n[2]b"),
        dir.path(),
        dir.filePath("missing.lrc"),
    };
    // The list is compared after every file, so a failure that changed it is reported with the
    // path that caused it.
    for (const QString& path : files) {
        EXPECT_EQ(import(path), QString()) << path.toStdString();
        EXPECT_EQ(EditSyllables, before) << path.toStdString();
    }
    dialogs.fileAnswers.push_back({}); // cancelled
    EXPECT_EQ(ImportKaraoke(dialog, nullptr), QString());
    EXPECT_EQ(EditSyllables, before);
    EXPECT_EQ(Syllables.UpperBound(), 1);
}

// A file refused for its size, or for more syllables than any lyrics, is named to the user with
// the reason; the list stays as it was.
// (Sparse files: their size costs no disk.)
TEST_F(LyricsImportTest, AFileTooLargeForLyricsIsRefusedWithAMessage) {
    // 2000 times of 10 characters, 1000 letters and a line end make a file of 21002 bytes. The
    // expected limit, 1021002, is that size plus a million, and 1000 letters at each of 2000 times
    // would come to two million.
    QByteArray line;
    for (int i = 0; i < 2000; ++i) line += "[00:01.00]";
    // Both sizes round to 16.0 MiB, so the byte counts are what tells the file apart from the
    // limit it passes by one.
    const QString tooLarge =
        QStringLiteral("the file holds 16.0 MiB (16777217 bytes), more than any lyrics (at "
                       "most 16.0 MiB (16777216 bytes) are read)");
    const QString tooMany = QStringLiteral("the lyrics would hold more than %1 syllables").arg(MostLyricsSyllables);
    const struct {
        const char* name;
        QByteArray text; // empty: a sparse file one byte over the limit
        QString reason;
    } cases[] = {
        {"huge.lrc", line + QByteArray(1000, 'x') + "\r\n",
         QStringLiteral("the lyrics would hold more than 1021002 characters")},
        {"sparse.lrc", {}, tooLarge},
        {"sparse.kok", {}, tooLarge},
        {"semicolons.kok", QByteArray(MostLyricsSyllables + 1, ';'), tooMany},
        {"tags.lrc", QByteArray("[0:01]\n").repeated(MostLyricsSyllables + 1), tooMany},
    };
    for (const auto& c : cases) {
        const QString path = write(c.name, c.text);
        // write() has left an empty file here; growing it makes the size check fail before the
        // content matters.
        if (c.text.isEmpty()) {
            ASSERT_TRUE(QFile(path).resize(MostLyricsFileBytes + 1));
        }
        const SyllableArray before = EditSyllables;
        dialogs.calls.clear();
        EXPECT_EQ(import(path), QString()) << c.name;
        EXPECT_EQ(EditSyllables, before) << c.name;
        ASSERT_FALSE(dialogs.calls.empty()) << c.name;
        // The file dialog is recorded too, and before the message, so the reason is looked for in
        // the last call.
        EXPECT_EQ(dialogs.calls.back().text, path + ": " + c.reason) << c.name;
    }
}

// A block without rows still counts as lyrics found: the path is answered and the "kept" row goes,
// whereas a file without a block brings the old list back.
TEST_F(LyricsImportTest, MarkersAloneGiveAnEmptyList) {
    const QString path = write("markers.mp3", "#Canterel\r\n#End Canterel\r\n");
    EXPECT_EQ(import(path), path);
    EXPECT_EQ(EditSyllables.UpperBound(), 0);
}

TEST_F(LyricsImportTest, MidiLyricEventsAndMidiWithout) {
    const QString kar = test::testData("kar/twinkle.kar");
    const QString plain = test::testData("midi/04-FrereJacques.mid");
    CANTEREL_REQUIRE_TESTDATA(kar);
    const SyllableArray before = EditSyllables;
    const SyllableArray player = Syllables;
    // The file without lyrics comes first, while EditSyllables still has the row that must survive
    // it.
    EXPECT_EQ(import(plain), QString());
    EXPECT_EQ(EditSyllables, before);
    EXPECT_EQ(Syllables, player);
    EXPECT_EQ(import(kar), kar);
    EXPECT_GT(EditSyllables.UpperBound(), 10);
    EXPECT_EQ(Syllables, player);
    // Reading the MIDI file must leave nothing behind in this third list, even after a success.
    EXPECT_FALSE(MidiSyllables.HasItems());
}

// Syllables are shown 0.15 s ahead of their events: one sung in the song's first 0.15 s starts
// with the song, as the player shows it, not before.
TEST_F(LyricsImportTest, MidiSyllablesShownAheadStartNoEarlierThanTheSong) {
    using namespace test::midi;
    // With 96 ticks to a quarter note of 0.5 s, the syllables fall on ticks 1, 2 and 98, which is
    // 0.005, 0.010 and 0.510 s in whole milliseconds. "world" is shown at 0.510 - 0.15 = 0.36 s.
    // "lo " would come at -0.14 s and is held at 0, while "Hel", the first one, keeps its own
    // time.
    const QByteArray words = meta(0, 0x03, "Words") + text(1, "\\Hel") + text(1, "lo ") +
                             text(96, "world") + padding() + endOfTrack();
    const QString kar = write("early.kar", file(1, 96, {endOfTrack(), words}));
    ASSERT_EQ(import(kar), kar);
    ASSERT_EQ(EditSyllables.UpperBound(), 4);
    EXPECT_EQ(EditSyllables[2].Text, "Hel");
    EXPECT_DOUBLE_EQ(EditSyllables[2].Time, 0.005);
    EXPECT_EQ(EditSyllables[3].Text, "lo ");
    EXPECT_EQ(EditSyllables[3].Time, 0.0); // sung at 0.010 s
    EXPECT_NEAR(EditSyllables[4].Time, 0.36, 1e-9);
}

// What the player refuses (damaged, past the size or the event limit) is not read for its
// lyrics either: the import says why, and the list stays as it was.
TEST_F(LyricsImportTest, AMidiFileThePlayerRefusesIsRefusedWithTheReadersReason) {
    using namespace test::midi;
    QByteArray events = meta(0, 0x03, "Words") + text(10, "\\Hel");
    // The loop alone reaches the event limit; the events around it take the track past it.
    for (std::size_t i = 0; i < platform::midi::MaxSmfEvents; ++i)
        events += text(1, "a");
    const QString tooMany = write("events.kar", file(1, 480, {endOfTrack(), events + endOfTrack()}));
    // The header announces three tracks, but two follow.
    const QString damaged =
        write("damaged.kar", header(1, 3, 480) + chunk(worldAgain()) + chunk(worldAgain()));
    const QString tooLarge = write("large.kar", file(1, 480, {endOfTrack(), worldAgain()}));
    ASSERT_TRUE(QFile(tooLarge).resize(platform::midi::MaxSmfFileBytes + 1));
    for (const QString& path : {tooMany, damaged, tooLarge}) {
        // The expected reason comes from the reader itself, so its wording can change without
        // breaking this test. A reader that accepted the file would give an empty reason and stop
        // the test at the next line.
        const QString reason = platform::midi::readSmfFile(path).error;
        ASSERT_FALSE(reason.isEmpty()) << path.toStdString();
        const SyllableArray before = EditSyllables;
        dialogs.calls.clear();
        EXPECT_EQ(import(path), QString()) << path.toStdString();
        EXPECT_EQ(EditSyllables, before) << path.toStdString();
        ASSERT_FALSE(dialogs.calls.empty()) << path.toStdString();
        EXPECT_EQ(dialogs.calls.back().text, path + ": " + reason);
        EXPECT_FALSE(MidiSyllables.HasItems());
    }
}

} // namespace
} // namespace canterel
