/*
 * Exercises how MidiRead takes a song's title and artist from the "@T" texts of a karaoke MIDI
 * file. The helpers build a one-track file in memory and write it to a song folder; setFilename
 * does the reading, and Title and Artist then give the result. Damaged, missing and real files
 * follow the well-formed ones.
 */
#include "lyrics/KarTitle.h"

#include "LyricsTestFiles.h"
#include "midi/MidiFixtures.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::midi::meta;

// A format-0 file with one track holding the given events.
QByteArray midiWith(const QByteArray& events) {
    return test::midi::file(0, 0x60, {events + test::midi::endOfTrack()});
}

// The folder object is gone before the caller asks for a text, so the reader must have taken Title
// and Artist by the time setFilename returns.
MidiRead readBytes(const QByteArray& bytes) {
    const test::SongFolder dir;
    MidiRead reader;
    reader.setFilename(dir.write("song.kar", bytes));
    return reader;
}

TEST(KarTitle, TitleAndArtistFromTheFirstTwoTitleTexts) {
    // The first "@T" text gives the title and the second the artist, with words recased: "MY SONG"
    // becomes "My Song". Occurrences in track names (type 3) set nothing but are counted, so after
    // three of them "@TFOUR" comes too late.
    const struct {
        const char* name;
        QByteArray events;
        const char* title;
        const char* artist;
    } cases[] = {
        {"header then two titles",
         meta(0, 1, "@KMIDI KARAOKE FILE") + meta(0, 1, "@V0100") + meta(0, 1, "@TMY SONG") +
             meta(0, 1, "@TBIG BAND"),
         "My Song", "Big Band"},
        {"single title", meta(0, 1, "@Tsilent night"), "Silent Night", ""},
        {"track names are not titles", meta(0, 3, "@TMY SONG") + meta(0, 3, "@TBAND"), "", ""},
        {"empty first title sets nothing", meta(0, 1, "@T") + meta(0, 1, "@TBIG BAND"), "", ""},
        {"only the first three occurrences count",
         meta(0, 3, "@Tone") + meta(0, 3, "@Ttwo") + meta(0, 3, "@Tthree") + meta(0, 1, "@TFOUR"),
         "", ""},
        {"words split at blanks only", meta(0, 1, "@Tdon't STOP-me now"), "Don't Stop-me Now", ""},
    };
    for (const auto& c : cases) {
        const MidiRead reader = readBytes(midiWith(c.events));
        EXPECT_EQ(reader.Title(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(reader.Artist(), QString::fromUtf8(c.artist)) << c.name;
    }
}

TEST(KarTitle, LyingEventLengthIsCutAtTheEndOfTheFile) {
    QByteArray bytes = midiWith(meta(0, 1, "@TMY SONG"));
    const qsizetype at = bytes.indexOf("@T");
    // The byte before "@T" holds the event's length. 0xFF claims far more than the nine characters
    // left by the cut, so the text must end with the file.
    bytes[at - 1] = char(0xFF);
    bytes.truncate(at + 9);
    EXPECT_EQ(readBytes(bytes).Title(), QStringLiteral("My Song"));
}

TEST(KarTitle, MissingOrTruncatedFilesLeaveTheTextsAlone) {
    MidiRead reader;
    reader.setTitle(QStringLiteral("kept"));
    reader.setFilename(QStringLiteral("/nonexistent/song.kar"));
    EXPECT_EQ(reader.Title(), QStringLiteral("kept"));
    // 14 ends right after the MIDI header chunk, 21 is one byte short of the track's chunk header
    // (14 + 8 = 22), and 24 stops inside the first event, before its text.
    for (qsizetype length : {0, 3, 14, 21, 24}) {
        const MidiRead cut = readBytes(midiWith(meta(0, 1, "@TMY SONG")).left(length));
        EXPECT_TRUE(cut.Title().isEmpty()) << length;
    }
}

TEST(KarTitle, StoredValuesComeBack) {
    MidiRead reader;
    reader.setLength(12.5);
    reader.setArtist(QStringLiteral("Someone"));
    EXPECT_EQ(reader.Length(), 12.5);
    EXPECT_EQ(reader.Artist(), QStringLiteral("Someone"));
}

TEST(KarTitle, RealKaraokeFiles) {
    const QString negra = test::testData("kar/Negra_Sombra.kar");
    CANTEREL_REQUIRE_TESTDATA(negra);
    // The second "@T" text is taken as the artist whatever it says, so a composer credit can land
    // there.
    const struct {
        const char* file;
        const char* title;
        const char* artist;
    } cases[] = {
        {"kar/Negra_Sombra.kar", "Negra Sombra", "Music: Xoan Montes (1840-1899)"},
        {"kar/twinkle.kar", "Twinkle, Twinkle, Little Star", ""},
        {"kar/test-karaoke-kar.mid", "Mary Was A Little Lame", ""},
        {"midi/tttheme2.mid", "", ""},
    };
    for (const auto& c : cases) {
        MidiRead reader;
        reader.setFilename(test::testData(c.file));
        EXPECT_EQ(reader.Title(), QString::fromUtf8(c.title)) << c.file;
        EXPECT_EQ(reader.Artist(), QString::fromUtf8(c.artist)) << c.file;
    }
}

} // namespace
} // namespace canterel
