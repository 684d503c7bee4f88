#include "midi/MidiLyricsSearch.h"

#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"
#include "display/Lyric.h"
#include "engine/MP3Class.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiSingleTrack.h"
#include "midi/MidiFixtures.h"
#include "engine/MidiPlayer.h"
#include "support/TestData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace canterel;
using namespace canterel::test::midi;

namespace {

class MidiLyricsSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Syllables.Clear();
        MidiSyllables.Clear();
    }
    void TearDown() override { CurrentTag.reset(); }

    // A copy of a test song in the temporary folder, as the current song.
    QString copy(const char* relative, const QString& name) {
        const QString source = canterel::test::testData(relative);
        if (source.isEmpty()) return QString();
        const QString path = dir.filePath(name);
        QFile::copy(source, path);
        return path;
    }

    MidiLyricsOutcome search(const QString& path) {
        CurrentTag = std::make_unique<MP3Class>();
        CurrentTag->setFilename(path);
        return SearchMidiLyrics(player.Song(), path, LyricDisplayOn);
    }

    // The format-0 copy of a song whose lyrics are text events in its first track: only a
    // single-track reading finds them, since the extractor reads no such texts.
    QString formatZeroKaraoke() {
        const QString source = canterel::test::testData("kar/twinkle.kar");
        if (source.isEmpty()) return QString();
        const auto song = platform::midi::readSmfFile(source);
        return save(dir.filePath("twinkle0.kar"), platform::midi::writeSmfFormat0(*song.file));
    }

    static QString converterProgram() {
        return QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-m2k");
    }

    QTemporaryDir dir;
    MidiPlayer player;
    RecordingDialogs dialogs;
    ScopedDialogs scopedDialogs{dialogs};
};

SyllableArray lyricsOf(MidiPlayer& player, const QString& path) {
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(path);
    Syllables.Clear();
    SearchMidiLyrics(player.Song(), path, LyricDisplayOn);
    return Syllables;
}

} // namespace

TEST_F(MidiLyricsSearch, KaraokeLyricsAreTakenOverWithoutLineMarks) {
    const QString path = copy("kar/twinkle.kar", "twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    const MidiLyricsOutcome outcome = search(path);
    EXPECT_TRUE(outcome.fromMidi);
    EXPECT_EQ(outcome.sourceName(), "midi");
    ASSERT_EQ(Syllables.UpperBound(), 85);
    EXPECT_FALSE(MidiSyllables.HasItems());
    EXPECT_EQ(Syllables[2].Text, "Twin");
    for (int i = 1; i <= Syllables.UpperBound(); ++i) {
        EXPECT_GE(Syllables[i].Time, 0.0);
        EXPECT_FALSE(Syllables[i].Text.startsWith('/') || Syllables[i].Text.endsWith('/')) << i;
    }
    EXPECT_FALSE(WidestLine.isEmpty());
}

// The song's last text is "are./ ": its mark, before the space, leaves the syllable and the line.
TEST_F(MidiLyricsSearch, TheLastLineShowsNoMark) {
    const QString path = copy("kar/twinkle.kar", "twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    ASSERT_TRUE(search(path).fromMidi);
    const Syllable& last = Syllables[Syllables.UpperBound()];
    EXPECT_EQ(last.Text, "are. ");
    EXPECT_EQ(last.LineText, "How I wonder what you are. ");
    EXPECT_TRUE(last.LineEnd);
}

// Marks leave both ends of a syllable's text, also where spaces stand between a mark and the
// end; the spaces and the marks inside stay. Wherever the syllable stands in its line (alone, at
// its start, in the middle or at its end), the line loses the same characters: it is still its
// syllables joined, so the sung part covers its letters. The syllables of a line keep sharing
// one text.
TEST_F(MidiLyricsSearch, TakenOverTextsLoseTheMarksAtTheirEnds) {
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {"are./ ", "are. "}, {"are./", "are."},   {"star\\  ", "star  "},
        {"/How", "How"},     {"/ How", " How"},   {" \\Up", " Up"},
        {"a/ ", "a "},       {" \\more", " more"}, {"//a/ ", "a "},
        {"mid/dle", "mid/dle"}, {"/", ""},         {" / ", "  "},
        {"", ""},
    };
    const QString sing = QStringLiteral("Sing "), on = QStringLiteral(" on");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text), kept = QString::fromUtf8(c.kept);
        // The lines as the readers give them: each its syllables' texts joined.
        const QList<QStringList> lines = {{text}, {text, on}, {sing, text, on}, {sing, text}};
        MidiSyllables.Clear();
        for (const QStringList& line : lines) {
            const QString joined = line.join(QString());
            for (qsizetype i = 0; i < line.size(); ++i)
                MidiSyllables.Append(Syllable{joined, line[i], 1.0, i == line.size() - 1});
        }
        TakeOverMidiSyllables(false);
        ASSERT_EQ(Syllables.UpperBound(), 8);
        int at = 1;
        for (const QStringList& line : lines) {
            QString spelled;
            for (qsizetype i = 0; i < line.size(); ++i, ++at) {
                const Syllable& syllable = Syllables[at];
                EXPECT_EQ(syllable.Text, line[i] == text ? kept : line[i]) << "syllable " << at;
                spelled += syllable.Text;
            }
            const int first = at - int(line.size());
            EXPECT_EQ(Syllables[first].LineText, spelled) << "line from " << first;
            for (int i = first + 1; i < at; ++i)
                EXPECT_EQ(Syllables[i].LineText.constData(), Syllables[first].LineText.constData());
        }
    }
}

// KAR texts with a mark and spaces inside a line ("a/ ", " \more"): the mark leaves the syllable
// and the line alike.
TEST_F(MidiLyricsSearch, ALineStaysItsSyllablesJoined) {
    const QString path = save(dir.filePath(QStringLiteral("marks.kar")),
                              file(1, 480,
                                   {padding() + endOfTrack(),
                                    meta(0, 0x03, "Words") + text(480, "\\Sing ") +
                                        text(240, "a/ ") + text(240, "song") + text(240, "/Then ") +
                                        text(240, " \\more") + text(240, " here") +
                                        endOfTrack()}));
    ASSERT_TRUE(search(path).fromMidi);
    ASSERT_EQ(Syllables.UpperBound(), 7);
    const QString texts[] = {"", "Sing ", "a ", "song", "Then ", " more", " here"};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Syllables[i].Text, texts[i - 1]) << i;
    EXPECT_EQ(Syllables[2].LineText, "Sing a song");
    EXPECT_EQ(Syllables[4].LineText, "Sing a song");
    EXPECT_EQ(Syllables[5].LineText, "Then  more here");
    EXPECT_EQ(Syllables[7].LineText.constData(), Syllables[5].LineText.constData());
}

TEST_F(MidiLyricsSearch, ShownLyricsReachTheKaraokeWindow) {
    const QString path = copy("kar/twinkle.kar", "twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    const int told = form<Lyric>().LyricsChanges();
    LyricDisplayOn = true;
    CurrentSyllable = 7;
    EXPECT_TRUE(search(path).fromMidi);
    LyricDisplayOn = false;
    EXPECT_EQ(CurrentSyllable, 0);
    EXPECT_GT(form<Lyric>().LyricsChanges(), told);
    unload<Lyric>();
}

TEST_F(MidiLyricsSearch, TextLyricsComeFirst) {
    const QString path = copy("kar/twinkle.kar", "twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(path);
    save(dir.filePath("twinkle.lrs"), "#Canterel\r\n[1.5]Hel[2]lo\r\n#End Canterel\r\n");
    const MidiLyricsOutcome outcome = search(path);
    EXPECT_FALSE(outcome.fromMidi);
    EXPECT_EQ(outcome.sourceName(), "lrs");
    EXPECT_TRUE(player.Song().LyricsFound);
    ASSERT_EQ(Syllables.UpperBound(), 2);
    EXPECT_EQ(Syllables[1].Text, "Hel");
    EXPECT_FALSE(MidiSyllables.HasItems());
}

TEST_F(MidiLyricsSearch, SingleTrackCopyGivesTheSameLyrics) {
    const QString original = copy("kar/twinkle.kar", "twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(original);
    if (!QFileInfo::exists(converterProgram())) GTEST_SKIP() << "converter not built";
    ScopedSingleTrackConverter converter({converterProgram()});
    const SyllableArray expected = lyricsOf(player, original);
    const SyllableArray viaCopy = lyricsOf(player, formatZeroKaraoke());
    ASSERT_EQ(viaCopy.UpperBound(), expected.UpperBound());
    for (int i = 1; i <= expected.UpperBound(); ++i) {
        EXPECT_EQ(viaCopy[i].Text, expected[i].Text) << i;
        EXPECT_NEAR(viaCopy[i].Time, expected[i].Time, 1e-9) << i;
    }
}

TEST_F(MidiLyricsSearch, MissingFailingOrHangingConverterLeadsToTheExtractor) {
    const QString lyricEvents = copy("midi/lindaamiga.mid", "linda.mid");
    CANTEREL_REQUIRE_TESTDATA(lyricEvents);
    const QString hanging = save(dir.filePath("hang.sh"), "#!/bin/sh\nexec sleep 30\n");
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const SingleTrackConverter converters[] = {
        {dir.filePath("no-such-converter")},
        {QStringLiteral("/bin/false")},
        {hanging, std::chrono::milliseconds(300)},
    };
    // The search of the same song with the converter that works, in this run: a converter that
    // is missing or fails adds nothing to it (waiting for it would add its whole time limit, 10 s),
    // nor does one that hangs beyond its own time limit (else its 30 s).
    qint64 workingMs = 0;
    {
        ScopedSingleTrackConverter scoped({converterProgram()});
        QElapsedTimer clock;
        clock.start();
        search(lyricEvents);
        workingMs = clock.elapsed();
    }
    for (const auto& c : converters) {
        ScopedSingleTrackConverter scoped(c);
        QElapsedTimer clock;
        clock.start();
        const MidiLyricsOutcome lyricEventSong = search(lyricEvents);
        const qint64 searchMs = clock.elapsed();
        std::printf("%s: %lld ms; with the converter that works %lld ms\n", qPrintable(c.program),
                    searchMs, workingMs);
        EXPECT_LT(searchMs - workingMs, 5000) << qPrintable(c.program);
        EXPECT_TRUE(lyricEventSong.fromMidi) << qPrintable(c.program);
        EXPECT_EQ(Syllables.UpperBound(), 139) << qPrintable(c.program);
        // Texts in a single track are found only through the converter.
        EXPECT_FALSE(search(formatZeroKaraoke()).found()) << qPrintable(c.program);
        EXPECT_FALSE(Syllables.HasItems());
    }
}

TEST_F(MidiLyricsSearch, SongsWithoutLyricsAndMalformedFilesFindNothing) {
    const QString folder = canterel::test::testData("midi/malformed");
    CANTEREL_REQUIRE_TESTDATA(folder);
    ScopedSingleTrackConverter converter({converterProgram()});
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        paths << folder + "/" + name;
    paths << canterel::test::testData("midi/tttheme2.mid")
          << canterel::test::testData("midi/04-FrereJacques.mid");
    for (const QString& path : paths) {
        const MidiLyricsOutcome outcome = search(path);
        EXPECT_FALSE(outcome.found()) << qPrintable(path);
        EXPECT_FALSE(Syllables.HasItems()) << qPrintable(path);
        EXPECT_EQ(outcome.sourceName(), "none");
    }
}
