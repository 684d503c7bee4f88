/*
 * Builds small MIDI files in a temporary folder, runs ExtractLyrics on them and checks what it
 * leaves in the global list MidiSyllables. An entry there holds a syllable, the full text of its
 * line, a time 0.15 s ahead of its event and a flag for the end of the line. Lyric events are the
 * usual source, but a track named "Words" can give its texts instead. A failure returns false with
 * an empty list, and some failures also show a message, which the fixture's RecordingDialogs
 * collects.
 */
#include "lyrics/MidiExtractor.h"

#include "ui/RecordingDialogs.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiSongData.h"
#include "midi/MidiFixtures.h"
#include "support/TestData.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace canterel;
using namespace canterel::test::midi;

namespace {

class MidiExtractor : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Uses one file name for every call, so a test that loops over cases overwrites the file of
    // the case before.
    bool extract(const QByteArray& data) {
        return ExtractLyrics(save(dir.filePath("song.mid"), data));
    }

    QTemporaryDir dir;
    // Must stand before scoped, which is built from it. Members are destroyed in reverse order, so
    // scoped is gone before the object it refers to.
    RecordingDialogs dialogs;
    ScopedDialogs scoped{dialogs};
};

} // namespace

TEST_F(MidiExtractor, LyricEventsWithALineBreak) {
    // At division 480 and the default tempo a quarter note of 480 ticks lasts 0.5 s. The syllables
    // lie at ticks 0, 240 and 480, so at 0, 0.25 and 0.5 s, and 0.15 s less gives the expected
    // times; the first is negative and is not cut to 0. The "\r" shares the tick of "lo", so it
    // marks that syllable as a line end and adds no entry.
    const QByteArray track =
        lyric(0, "Hel") + lyric(240, "lo") + lyric(0, "\r") + lyric(240, "World") + endOfTrack();
    ASSERT_TRUE(extract(file(1, 480, {endOfTrack(), track})));
    ASSERT_EQ(MidiSyllables.UpperBound(), 3);
    const Syllable expected[] = {
        {"Hello", "Hel", -0.15, false}, {"Hello", "lo", 0.1, true}, {"World", "World", 0.35, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MidiSyllables[i + 1].Text, expected[i].Text) << i;
        EXPECT_EQ(MidiSyllables[i + 1].LineText, expected[i].LineText) << i;
        EXPECT_NEAR(MidiSyllables[i + 1].Time, expected[i].Time, 1e-9) << i;
        EXPECT_EQ(MidiSyllables[i + 1].LineEnd, expected[i].LineEnd) << i;
    }
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// A lyric that starts with "/" or "\\" starts a new line, as karaoke texts do: the lyric before
// ends its line, and the mark (with the spaces after it) leaves the text.
TEST_F(MidiExtractor, ALeadingMarkEndsTheLineBefore) {
    struct Case {
        const char* name;
        std::vector<QByteArray> lyrics; // a quarter of a second apart from 1 s, breaks aside
        std::vector<const char*> texts;
        std::vector<bool> lineEnds;
        std::vector<const char*> lineTexts;
    };
    // A break in lyrics adds no entry, so the other three vectors are as long as the list without
    // its breaks. In the case of trailing marks, "b/" has already ended its line when "/c\" comes,
    // so the leading slash ends nothing twice, and the backslash then ends the line of "c" itself.
    const Case cases[] = {
        {"slash",
         {"Ay, ", "lin", "/que ", "no"},
         {"Ay, ", "lin", "que ", "no"},
         {false, true, false, false},
         {"Ay, lin", "Ay, lin", "que no", "que no"}},
        {"backslash and spaces",
         {"a", "\\  b", "c", "\\d"},
         {"a", "b", "c", "d"},
         {true, false, true, false},
         {"a", "bc", "bc", "d"}},
        {"after a line break", {"a", "\r", "/b"}, {"a", "b"}, {true, false}, {"a", "b"}},
        {"trailing marks stay line ends", {"/a", "b/", "/c\\"}, {"a", "b", "c"},
         {false, true, true}, {"ab", "ab", "c"}},
        {"a trailing mark before spaces",
         {"a/ ", "b", "c\\  ", "d"},
         {"a ", "b", "c  ", "d"},
         {true, false, true, false},
         {"a ", "bc  ", "bc  ", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray track;
        quint32 ticks = 960;
        for (const QByteArray& l : c.lyrics) {
            track += lyric(l == "\r" ? 0 : ticks, l); // a break at the time of the lyric before
            ticks = 240;
        }
        ASSERT_TRUE(extract(file(0, 480, {track + endOfTrack()})));
        ASSERT_EQ(MidiSyllables.UpperBound(), static_cast<int>(c.texts.size()));
        for (int i = 1; i <= MidiSyllables.UpperBound(); ++i) {
            const auto at = static_cast<size_t>(i - 1);
            EXPECT_EQ(MidiSyllables[i].Text, c.texts[at]) << i;
            EXPECT_EQ(MidiSyllables[i].LineEnd, c.lineEnds[at]) << i;
            EXPECT_EQ(MidiSyllables[i].LineText, c.lineTexts[at]) << i;
        }
    }
}

// The syllables after the last line break are the song's last line.
TEST_F(MidiExtractor, TheLastLineWithoutABreakAfterItIsALine) {
    ASSERT_TRUE(extract(file(0, 480, {worldAgain()})));
    ASSERT_EQ(MidiSyllables.UpperBound(), 8);
    const char* lineTexts[] = {"Hello ", "Hello ", "Sing along", "Sing along", "Sing along",
                               "World again", "World again", "World again"};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(MidiSyllables[i].LineText, lineTexts[i - 1]) << i;
    EXPECT_FALSE(MidiSyllables[8].LineEnd);
    // "World " is the sixth syllable and starts at tick 2400, which is 2.5 s, less 0.15 s.
    EXPECT_NEAR(MidiSyllables[6].Time, 2.35, 1e-9);
}

// A file of nothing but lyric events gives the first MaxLyricEvents of them.
TEST_F(MidiExtractor, LyricsPastTheCapAreLeftOut) {
    QByteArray track;
    // Runs once more than the cap allows, so exactly one lyric has to be left out.
    for (qsizetype i = 0; i <= MaxLyricEvents; ++i)
        track += lyric(1, "a");
    ASSERT_TRUE(extract(file(0, 32000, {track + endOfTrack()})));
    EXPECT_EQ(MidiSyllables.UpperBound(), MaxLyricEvents);
}

TEST_F(MidiExtractor, LineBreaksLaterOrFirstBecomeEntriesOfTheirOwn) {
    // The length is given so that the zero byte after "\n" stays in the data. The first break has
    // no syllable before it and the second comes 480 ticks after "a", so both become entries with
    // a single space. The second lies at tick 1440, so at 1.5 s less 0.15 s. The empty lyric at
    // the end adds nothing.
    const QByteArray track = lyric(480, QByteArray("\n\0", 2)) + lyric(480, "a") +
                             lyric(480, "\n") + lyric(0, "") + endOfTrack();
    ASSERT_TRUE(extract(file(0, 480, {track})));
    ASSERT_EQ(MidiSyllables.UpperBound(), 3);
    EXPECT_EQ(MidiSyllables[1].Text, " ");
    EXPECT_TRUE(MidiSyllables[1].LineEnd);
    EXPECT_NEAR(MidiSyllables[1].Time, 0.35, 1e-9);
    EXPECT_EQ(MidiSyllables[2].Text, "a");
    EXPECT_EQ(MidiSyllables[3].Text, " ");
    EXPECT_EQ(MidiSyllables[3].LineText, "a ");
    EXPECT_NEAR(MidiSyllables[3].Time, 1.35, 1e-9);
}

TEST_F(MidiExtractor, TextsOfAWordsTrack) {
    // The track name and the empty text give no entries, yet the 480 ticks before the empty text
    // still count: "two" lies at tick 1440, so at 1.35 s. It also shows that an event of type 0x06
    // is taken as a text in such a track.
    const QByteArray track = meta(0, 0x03, "Words") + text(480, "one/") + text(480, "") +
                             meta(480, 0x06, "two") + endOfTrack();
    ASSERT_TRUE(extract(file(1, 480, {endOfTrack(), track})));
    ASSERT_EQ(MidiSyllables.UpperBound(), 2);
    EXPECT_EQ(MidiSyllables[1].Text, "one");
    EXPECT_TRUE(MidiSyllables[1].LineEnd);
    EXPECT_EQ(MidiSyllables[1].LineText, "one");
    EXPECT_EQ(MidiSyllables[2].Text, "two");
    EXPECT_NEAR(MidiSyllables[2].Time, 1.35, 1e-9);
}

// Every tempo change counts at its own tick, also when two stand between two lyrics and in
// another track than the lyrics.
TEST_F(MidiExtractor, TimesFollowEveryTempoChange) {
    // The 1920 ticks before "b" split into 480 at one second a quarter, 480 at half a second and
    // 960 at a quarter of a second: 1.0 + 0.5 + 0.5 s.
    const QByteArray conductor =
        tempo(0, 1000000) + tempo(480, 500000) + tempo(480, 250000) + endOfTrack();
    const QByteArray track = lyric(0, "a") + lyric(1920, "b") + endOfTrack();
    ASSERT_TRUE(extract(file(1, 480, {conductor, track})));
    ASSERT_EQ(MidiSyllables.UpperBound(), 2);
    EXPECT_NEAR(MidiSyllables[2].Time, 1.0 + 0.5 + 0.5 - 0.15, 1e-9);
}

// Running status and long meta lengths keep the walk in step with the events.
TEST_F(MidiExtractor, RunningStatusAndLongMetaLengthsKeepTheWalkInStep) {
    // Leaves out the status byte of the second and third notes and of the second program change,
    // which has one data byte where a note has two. The 300-byte text needs a length of two bytes.
    // At division 96 the steps of 0x60 ticks are quarters: two before the text, one before the
    // last program change and one before the lyric, so 2.0 s in total. One misread length would
    // shift the time or lose the lyric.
    const QByteArray track = bytes({0x00, 0x90, 60, 100, 0x60, 62, 100, 0x60, 64, 100}) +
                             text(0, QByteArray(300, 'x')) + bytes({0x00, 0xC0, 5, 0x60, 6}) +
                             lyric(0x60, "late") + endOfTrack();
    ASSERT_TRUE(extract(file(0, 96, {track})));
    ASSERT_EQ(MidiSyllables.UpperBound(), 1);
    EXPECT_EQ(MidiSyllables[1].Text, "late");
    EXPECT_NEAR(MidiSyllables[1].Time, 2.0 - 0.15, 1e-9);
}

TEST_F(MidiExtractor, FailuresAreToldAndLeaveNothing) {
    struct Case {
        const char* name;
        QByteArray data;
        // A null message means that the extraction fails without telling the user.
        const char* message;
    };
    const QByteArray track = chunk(lyric(0, "a") + endOfTrack());
    // The header of "missing track" announces two tracks and only one follows. The division 0xE728
    // has its top bit set, which in MIDI files means time-code frames and not ticks per quarter.
    // The text in "no lyrics" does not count because its track is not named "Words". The length in
    // the last case is 0x80000000, one more than a signed 32-bit number can hold.
    const Case cases[] = {
        {"not midi", "not a midi file", "The given file is not a valid MIDI file"},
        {"empty", QByteArray(), "The given file is not a valid MIDI file"},
        {"missing track", header(1, 2, 96) + track, "ModMidi->Error in MIDI file. 'MTrk' expected"},
        {"junk chunk", header(1, 1, 96) + QByteArray("Junk\0\0\0\0", 8) + track,
         "ModMidi->Error in MIDI file. 'MTrk' expected"},
        {"time-code division", header(0, 1, 0xE728) + track, nullptr},
        {"no lyrics", header(0, 1, 96) + chunk(text(0, "a") + endOfTrack()), nullptr},
        {"track length overflows", header(0, 1, 96) + QByteArray("MTrk\x80\0\0\0", 8), nullptr},
    };
    for (const auto& c : cases) {
        // Without this the messages of earlier cases would still be counted, and calls[0] would be
        // an old one.
        dialogs.calls.clear();
        EXPECT_FALSE(extract(c.data)) << c.name;
        EXPECT_FALSE(MidiSyllables.HasItems()) << c.name;
        if (c.message) {
            ASSERT_EQ(dialogs.messageCount(), 1) << c.name;
            EXPECT_EQ(dialogs.calls[0].text, c.message);
            EXPECT_EQ(dialogs.calls[0].icon, MessageIcon::Critical);
        } else {
            EXPECT_EQ(dialogs.messageCount(), 0) << c.name;
        }
    }
    EXPECT_FALSE(ExtractLyrics(QString()));
    EXPECT_EQ(dialogs.calls.back().text, "ModMidi->ExtractLyrics->No filename is given");
}

TEST_F(MidiExtractor, ByteReadersStayInsideTheData) {
    // ReadWord returns nothing for 0x8000 but still moves past its two bytes, so the next read
    // gives 0x7F. Reading past the end gives 0 and moves on as well: 2 + 2 + 1 + 1 bytes end at
    // position 7, which fits a count that starts at 1.
    MidiByteReader reader(bytes({0x12, 0x0A, 0x80, 0x00, 0x7F}));
    EXPECT_EQ(reader.ReadHexBytes(2), "120A");
    EXPECT_FALSE(reader.ReadWord().has_value()); // 0x8000 does not fit
    EXPECT_EQ(reader.ReadByte(), 0x7F);
    EXPECT_EQ(reader.ReadByte(), 0); // past the end
    EXPECT_EQ(reader.MidiReadPos, 7);
    MidiByteReader words(bytes({0x01, 0x02, 0x03, 0x04}));
    // The first byte is the highest one, as in the numbers of a MIDI file.
    EXPECT_EQ(words.ReadLong().value_or(-1), 0x01020304);
}

// Both songs mark their lines with "/" at the start of a lyric: each such lyric starts a line.
TEST_F(MidiExtractor, RealLyricEventFiles) {
    struct Case {
        const char* file;
        int syllables;
        const char* first;
        const char* sixth;
    };
    const Case cases[] = {{"midi/lindaamiga.mid", 139, "Ay, ", "que "},
                          {"midi/mozart_aveverum.mid", 70, "A", "rum "}};
    for (const auto& c : cases) {
        const QString path = canterel::test::testData(c.file);
        CANTEREL_REQUIRE_TESTDATA(path);
        ASSERT_TRUE(ExtractLyrics(path)) << c.file;
        ASSERT_EQ(MidiSyllables.UpperBound(), c.syllables) << c.file;
        EXPECT_EQ(MidiSyllables[1].Text, c.first) << c.file;
        EXPECT_EQ(MidiSyllables[6].Text, c.sixth) << c.file;
        for (int i = 1; i < MidiSyllables.UpperBound(); ++i)
            EXPECT_LE(MidiSyllables[i].Time, MidiSyllables[i + 1].Time) << c.file << " " << i;
    }
}

TEST_F(MidiExtractor, MalformedFilesGiveAnAnswer) {
    const QString folder = canterel::test::testData("midi/malformed");
    CANTEREL_REQUIRE_TESTDATA(folder);
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        // What a broken file yields is left open. The rule is that the return value and the list
        // agree: true with entries, false with none.
        const bool found = ExtractLyrics(folder + "/" + name);
        EXPECT_EQ(found, MidiSyllables.HasItems()) << qPrintable(name);
    }
}
