/*
 * Drives MidiPlayer through ReadFile and Read0 and checks the syllables they leave in the global
 * list MidiSyllables. ReadFile takes lyrics from the format 1 songs built here and loads a format
 * 0 song without any, while Read0 reads the format 0 output of a converter. When the first text
 * has a line mark, an empty lead-in entry comes first and the sung text starts at index 2. The
 * lead-in lies 2 s before the first syllable, or at 0 if the song starts sooner. That syllable
 * keeps its own time, and later ones come 0.15 s early.
 */
#include "ui/RecordingDialogs.h"
#include "engine/MP3Class.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiSongData.h"
#include "midi/MidiFixtures.h"
#include "engine/MidiPlayer.h"
#include "support/TestData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace canterel;
using namespace canterel::test::midi;

namespace {

// Division 480 at the default 120 beats per minute: 960 ticks a second.
constexpr quint32 Second = 960;

class MidiLyricReader : public ::testing::Test {
protected:
    // Both lists are global, so entries from an earlier test would otherwise show up in tests that
    // expect none.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MidiSyllables.Clear();
        Syllables.Clear();
    }
    void TearDown() override { CurrentTag.reset(); }

    QString song(const QByteArray& data, const QString& name = QStringLiteral("song.kar")) {
        return save(dir.filePath(name), data);
    }
    // A karaoke file: a conductor track, then a track named "Words" with the given events.
    QString karaoke(const QByteArray& words) {
        // The padding sits in the conductor track, where it lifts the file over the 1000-byte rule
        // without touching the track that holds the words.
        return song(file(
            1, 480, {padding() + endOfTrack(), meta(0, 0x03, "Words") + words + endOfTrack()}));
    }

    QTemporaryDir dir;
    MidiPlayer player;
};

Syllable syllable(const char* lineText, const char* text, double time, bool lineEnd) {
    return Syllable{QString::fromUtf8(lineText), QString::fromUtf8(text), time, lineEnd};
}

// Compares the whole list, counted from 1. A failed size check leaves only this helper, not the
// test that called it, but it keeps the loop from reading entries that do not exist.
void expectSyllables(std::initializer_list<Syllable> expected) {
    ASSERT_EQ(MidiSyllables.UpperBound(), static_cast<int>(expected.size()));
    int i = 1;
    for (const Syllable& s : expected) {
        EXPECT_EQ(MidiSyllables[i].Text, s.Text) << "syllable " << i;
        EXPECT_EQ(MidiSyllables[i].LineText, s.LineText) << "syllable " << i;
        EXPECT_NEAR(MidiSyllables[i].Time, s.Time, 1e-9) << "syllable " << i;
        EXPECT_EQ(MidiSyllables[i].LineEnd, s.LineEnd) << "syllable " << i;
        ++i;
    }
}

} // namespace

TEST_F(MidiLyricReader, MarkedWordsGiveALeadInAndLines) {
    // "@TTitle" stands at time 0 and gives no syllable. "word" at tick 1920 keeps its 2.0 s, and
    // "word2" at tick 2880 is shown at 3.0 - 0.15 s. The last syllable counts as a line end though
    // no mark follows it.
    ASSERT_TRUE(player.ReadFile(
        karaoke(text(0, "@TTitle") + text(2 * Second, "\\word") + text(Second, "/word2"))));
    expectSyllables({syllable("", "", 0.0, true), syllable("word", "word", 2.0, true),
                     syllable("word2", "word2", 2.85, true)});
}

// A song's bytes can be tens of megabytes: once read, its parse keeps what the song needs.
TEST_F(MidiLyricReader, TheFilesBytesAreLetGoOnceRead) {
    ASSERT_TRUE(player.ReadFile(karaoke(text(Second, "\\word"))));
    EXPECT_TRUE(player.Song().MidiFileData.isEmpty());
    EXPECT_TRUE(player.Song().SongFile.has_value());
    EXPECT_EQ(MidiSyllables.UpperBound(), 2);
}

TEST_F(MidiLyricReader, BareLineMarksCloseTheLine) {
    // The text " / " holds nothing but a mark, so it ends the line of "two" at tick 1920 and gives
    // no entry. "three" follows at 2.5 s, shown at 2.35 s.
    ASSERT_TRUE(player.ReadFile(karaoke(text(Second, "\\one ") + text(Second / 2, "two") +
                                        text(Second / 2, " / ") + text(Second / 2, "three"))));
    expectSyllables({syllable("", "", 0.0, true), syllable("one two", "one ", 1.0, false),
                     syllable("one two", "two", 1.35, true), syllable("three", "three", 2.35, true)});
}

TEST_F(MidiLyricReader, TextsInTheCodePageOrUtf8) {
    // A lone 0xE9 or 0xF3 is not valid UTF-8, so these bytes are read in the code page. The pair
    // 0xC3 0xA9 further down is valid UTF-8 for the same é.
    ASSERT_TRUE(player.ReadFile(karaoke(text(Second, "\\caf\xE9 ") + text(Second, "s\xF3"))));
    EXPECT_EQ(MidiSyllables[2].Text, QString::fromUtf8("café "));
    EXPECT_EQ(MidiSyllables[3].Text, QString::fromUtf8("só"));
    ASSERT_TRUE(player.ReadFile(karaoke(text(Second, "\\caf\xC3\xA9 ") + text(Second, "x"))));
    EXPECT_EQ(MidiSyllables[2].Text, QString::fromUtf8("café "));
}

TEST_F(MidiLyricReader, TextsAtZeroAndFromSixHundredSecondsAreNoLyrics) {
    // "late" falls at 1 + 599 = 600 s exactly, which is already too late, and "later" shares its
    // tick.
    ASSERT_TRUE(player.ReadFile(karaoke(text(0, "zero") + text(Second, "\\one") +
                                        text(599 * Second, "late") + text(0, "later"))));
    expectSyllables({syllable("", "", 0.0, true), syllable("one", "one", 1.0, true)});
}

// A words track of nothing but texts gives the first MaxLyricEvents of them.
TEST_F(MidiLyricReader, TextsPastTheCapAreLeftOut) {
    // This text and the loop make one more than the cap. The result has the same number, but there
    // the extra entry is the lead-in and one text is missing.
    QByteArray words = text(Second, "\\a");
    for (qsizetype i = 1; i <= MaxLyricEvents; ++i)
        words += text(1, "a");
    ASSERT_TRUE(player.ReadFile(karaoke(words)));
    EXPECT_EQ(MidiSyllables.UpperBound(), MaxLyricEvents + 1); // and the lead-in
}

TEST_F(MidiLyricReader, TempoAndTickLengthComeFromTheFirstTempo) {
    ASSERT_TRUE(player.ReadFile(
        song(file(1, 96, {tempo(0, 400000) + padding() + tempo(100, 600000) + endOfTrack()}))));
    // 60,000,000 / 400,000 microseconds gives 150 beats per minute. The later change to 600,000
    // leaves both this and the tick length alone.
    EXPECT_FLOAT_EQ(player.Song().TempoBpm, 150.0f);
    EXPECT_DOUBLE_EQ(player.Song().MsPerTick, 400000.0 / 96 / 1000);
    // A division of 0 gives no tick length, so the file is refused.
    EXPECT_FALSE(player.ReadFile(song(file(1, 0, {padding() + endOfTrack()}), "zero.mid")));
}

TEST_F(MidiLyricReader, FormatZeroAndFoundLyricsAreNotScanned) {
    const QByteArray words = text(Second, "\\one") + text(Second, "two");
    ASSERT_TRUE(player.ReadFile(song(file(0, 480, {padding() + words + endOfTrack()}))));
    EXPECT_FALSE(MidiSyllables.HasItems());
    // The flag survives the next ReadFile, which then loads the song but does not look for lyrics
    // in it.
    player.Song().LyricsFound = true;
    ASSERT_TRUE(player.ReadFile(karaoke(words)));
    EXPECT_FALSE(MidiSyllables.HasItems());
}

TEST_F(MidiLyricReader, TheWordsTrackOrTheTrackWithManyTextsIsChosen) {
    // The second track has no name and is chosen for its 50 texts, although another track with a
    // text follows. None of them has a line mark, and the list comes without a lead-in. With a
    // single text in the second track, the last track is chosen instead.
    QByteArray many;
    for (int i = 0; i < 50; ++i)
        many += text(Second, "la ");
    const QByteArray other = text(Second, "\\other") + endOfTrack();
    ASSERT_TRUE(player.ReadFile(
        song(file(1, 480, {padding() + endOfTrack(), many + endOfTrack(), other}))));
    EXPECT_EQ(MidiSyllables.UpperBound(), 50);
    ASSERT_TRUE(player.ReadFile(song(
        file(1, 480, {padding() + endOfTrack(), text(Second, "\\few") + endOfTrack(), other}))));
    expectSyllables({syllable("", "", 0.0, true), syllable("other", "other", 1.0, true)});
}

// Times follow every event of the track and every tempo change: notes between two texts do not
// throw the second off.
TEST_F(MidiLyricReader, ConverterOutputKeepsItsTimesAmongNotes) {
    // After "a" at tick 960 the notes take 128 + 96 ticks and the tempo change another 256, which
    // makes 1440 ticks or 1.5 s. The 480 ticks to "b" then last only 0.25 s, so it is shown at
    // 1.75 - 0.15 s.
    const QByteArray track = padding() + tempo(0, 500000) + text(Second, "\\a") +
                             bytes({0x81, 0x00, 0x90, 60, 100, 0x60, 62, 100}) +
                             tempo(256, 250000) + bytes({0x00, 0x80, 60, 0}) +
                             text(Second / 2, "b") + endOfTrack();
    const QString path = song(file(0, 480, {track}), "cntmp.tmp");
    player.Read0(path);
    expectSyllables({syllable("", "", 0.0, true), syllable("ab", "a", 1.0, false),
                     syllable("ab", "b", 1.6, true)}); // 1.5 s + half a second at double speed
}

TEST_F(MidiLyricReader, ShortConverterOutputIsDeletedAndIgnored) {
    // Has no padding, so it stays under 1000 bytes, and Read0 removes it from the disk.
    const QString path = song(file(0, 480, {text(Second, "\\a") + endOfTrack()}), "cntmp.tmp");
    player.Read0(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(MidiSyllables.HasItems());
}

TEST_F(MidiLyricReader, ConverterOutputWithoutTickLengthIsReportedAndReadOn) {
    RecordingDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    // Reads a song with division 480 first. The converter file has division 0, and after the
    // message its text at tick 960 still lands at 1.0 s, the time that 480 gives.
    ASSERT_TRUE(player.ReadFile(karaoke(text(Second, "\\one"))));
    const QString path =
        song(file(0, 0, {padding() + text(Second, "\\two") + endOfTrack()}), "cntmp.tmp");
    player.Read0(path);
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_TRUE(dialogs.calls[0].text.contains("MidiEq->Read0 at Line 10"));
    expectSyllables({syllable("", "", 0.0, true), syllable("two", "two", 1.0, true)});
}

TEST_F(MidiLyricReader, AMissingOrShortFileStandsForTheCurrentSong) {
    const QString real = karaoke(text(Second, "\\one"));
    CurrentTag = std::make_unique<MP3Class>();
    // Names the song that ReadFile falls back to, both for a path that does not exist and for a
    // file of four bytes. Two entries, the lead-in and "one", show that it was read.
    CurrentTag->setFilename(real);
    ASSERT_TRUE(player.ReadFile(dir.filePath("missing.mid")));
    EXPECT_EQ(MidiSyllables.UpperBound(), 2);
    // Empties the list so that the second count cannot come from the first read.
    MidiSyllables.Clear();
    ASSERT_TRUE(player.ReadFile(song("MThd", "short.mid")));
    EXPECT_EQ(MidiSyllables.UpperBound(), 2);
}

// All texts of the song, and its lines as the line ends cut them.
std::pair<QString, QStringList> songText() {
    QString all;
    // Starts with one empty line to append to. The lead-in is a line end with no text, so it
    // leaves lines[0] empty and the first sung line is lines[1]. If the last syllable is a line
    // end, an empty string closes the list.
    QStringList lines{QString()};
    for (int i = 1; i <= MidiSyllables.UpperBound(); ++i) {
        all += MidiSyllables[i].Text;
        lines.last() += MidiSyllables[i].Text;
        if (MidiSyllables[i].LineEnd) lines.append(QString());
    }
    return {all, lines};
}

TEST_F(MidiLyricReader, KaraokeWordsTrackGivesLinesAndAccentedText) {
    const QString path = canterel::test::testData("kar/Negra_Sombra.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    ASSERT_TRUE(player.ReadFile(path));
    ASSERT_EQ(MidiSyllables.UpperBound(), 177);
    const auto [all, lines] = songText();
    EXPECT_TRUE(all.contains(QString::fromUtf8("ó pé dos meus cabezales")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("i es o marmurio do río")));
    EXPECT_EQ(lines[1], QStringLiteral("Cando penso que te fuches,"));
    EXPECT_EQ(lines[2], QStringLiteral("negra sombra que me asombras,"));
    EXPECT_EQ(MidiSyllables[2].LineText, lines[1]);
    EXPECT_NEAR(MidiSyllables[1].Time, MidiSyllables[2].Time - 2.0, 1e-9); // the lead-in
    // Starts at 2 because the lead-in's time has just been checked against the first syllable.
    for (int i = 2; i < MidiSyllables.UpperBound(); ++i)
        EXPECT_LE(MidiSyllables[i].Time, MidiSyllables[i + 1].Time) << i;
}

TEST_F(MidiLyricReader, KaraokeLyricsInTheFirstTrack) {
    const QString path = canterel::test::testData("kar/twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    ASSERT_TRUE(player.ReadFile(path));
    ASSERT_EQ(MidiSyllables.UpperBound(), 85);
    const auto [all, lines] = songText();
    EXPECT_TRUE(all.startsWith(QStringLiteral("Twinkle, Twinkle little star; How I wonder")));
    EXPECT_EQ(lines[1], QStringLiteral("Twinkle, Twinkle little star; "));
    EXPECT_EQ(lines[2], QStringLiteral("How I wonder what you are. "));
    EXPECT_EQ(MidiSyllables[2].Text, QStringLiteral("Twin"));
    EXPECT_NEAR(MidiSyllables[2].Time, 1.92, 1e-9);
}
