/*
 * Tests the reading of LRC lyrics, from the single time tag up to whole files. ReadLrcText fills a
 * list given by the caller and names a reason when it refuses a text for its size; ParseLrcLines
 * and LoadLrc work on the shared Syllables, LoadLrc after finding the .lrc file by the song's
 * path. Syllables start at index 1, sorted by time, and carry the text of the line they end up in
 * after the sort. Further tests feed large or odd input, and the last ones read real files.
 */
#include "lyrics/LrcReader.h"

#include "LyricsTestFiles.h"
#include "engine/MP3Class.h"
#include "lyrics/KokReader.h"
#include "lyrics/LrcTimeTag.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/Lyrics3Reader.h"
#include "lyrics/LyricsText.h"
#include "platform/shell/EndSignals.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Timed;
using test::TimedSyllables;

class LrcReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
    void TearDown() override { CurrentTag.reset(); }
};

// A line sung at many times gives its whole text at each: past the stated bound (a million
// characters beyond the text's own size) the text is refused as a whole, with the reason.
TEST_F(LrcReaderTest, TextWhoseSyllablesPassTheBoundIsRefused) {
    // Gives one plain line and one line of text under many time tags. Taking i modulo 60 keeps the
    // seconds at two digits, which a tag needs.
    const auto repeated = [](int tags, qsizetype characters) {
        QString line;
        for (int i = 0; i < tags; ++i) line += QStringLiteral("[00:%1.00]").arg(i % 60, 2, 10, QLatin1Char('0'));
        return QStringLiteral("[00:01.00]first\r\n") + line + QString(characters, u'x') + QStringLiteral("\r\n");
    };
    SyllableArray list;
    QString refusal;
    // 1000 tags on 1000 characters give a million characters and "first" adds five, which fits
    // because the bound also allows for the text's own size. The list holds 1000 + 1 syllables.
    EXPECT_TRUE(ReadLrcText(repeated(1000, 1000), list, &refusal));
    EXPECT_EQ(list.UpperBound(), 1001);
    EXPECT_TRUE(refusal.isEmpty());
    // 1100 tags give 1,100,005 characters against a bound of 1,000,000 plus the text's own 12,019.
    // In the second case just three tags repeat a very long line, so the product is what counts.
    // The list still holds the syllables of the read before, which the refusal must clear.
    for (const auto& [tags, characters] :
         {std::pair{1100, qsizetype(1000)}, std::pair{3, MostLrcRepeatedCharacters}}) {
        const QString text = repeated(tags, characters);
        EXPECT_FALSE(ReadLrcText(text, list, &refusal)) << tags;
        EXPECT_FALSE(list.HasItems()) << tags;
        EXPECT_EQ(refusal, QStringLiteral("the lyrics would hold more than %1 characters")
                               .arg(text.size() + MostLrcRepeatedCharacters));
    }
}

// After an end signal a long text is not read on (the program is to be gone at once): no lyrics,
// and nothing to tell.
TEST_F(LrcReaderTest, AnEndSignalStopsTheRead) {
    QString text;
    for (int i = 0; i < 20'000; ++i)
        text += QStringLiteral("[00:%1.00]la\r\n").arg(i % 60, 2, 10, QLatin1Char('0'));
    SyllableArray list;
    ASSERT_TRUE(ReadLrcText(text, list));
    platform::EndSignals watcher;
    // An assertion, because without a watcher in place SIGTERM would by default end the test
    // process.
    ASSERT_TRUE(watcher.Watching());
    ASSERT_EQ(::raise(SIGTERM), 0);
    QString refusal;
    EXPECT_FALSE(ReadLrcText(text, list, &refusal));
    EXPECT_FALSE(list.HasItems());
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
}

// Each time tag gives a syllable, of a few bytes and however little text: a text that gives more
// than MostLyricsSyllables is refused whole, with the reason, whichever tags make them.
TEST_F(LrcReaderTest, TextOfMoreSyllablesThanAnyLyricsIsRefused) {
    const qsizetype most = MostLyricsSyllables;
    // Word tags follow an empty syllable at the line's own time, so most of them already make most
    // + 1. A word-timed line gives two syllables, and most / 2 + 1 such lines pass the limit
    // whether most is odd or even.
    const struct {
        const char* shape;
        QString text;
        int syllables; // 0: refused
    } cases[] = {
        {"line tags", QStringLiteral("[0:01]\n").repeated(most), MostLyricsSyllables},
        {"line tags, one more", QStringLiteral("[0:01]\n").repeated(most + 1), 0},
        {"tags of one line", QStringLiteral("[0:01]").repeated(most + 1) + u'x', 0},
        {"word tags", QStringLiteral("[0:01]") + QStringLiteral("<0:02>").repeated(most), 0},
        {"word-timed lines", QStringLiteral("[0:01]a<0:02>b\r\n").repeated(most / 2 + 1), 0},
    };
    for (const auto& c : cases) {
        SyllableArray list;
        QString refusal;
        EXPECT_EQ(ReadLrcText(c.text, list, &refusal), c.syllables > 0) << c.shape;
        EXPECT_EQ(list.UpperBound(), c.syllables) << c.shape;
        EXPECT_EQ(refusal, c.syllables > 0 ? QString()
                                           : QStringLiteral("the lyrics would hold more than %1 syllables").arg(most))
            << c.shape;
    }
}

TEST_F(LrcReaderTest, TimeTagShapes) {
    // A tag is one or two digits, a colon, two digits, then optionally a dot with two or three
    // digits. Length alone does not decide: "0:05.50" and "00:05.5" both have seven characters.
    // Seconds may pass 59, so 99:99.99 is 5940 + 99.99 = 6039.99. The last row starts with an
    // Arabic-Indic digit, which does not count as a digit here.
    struct Case {
        const char* tag;
        bool isTag;
        double seconds;
    } cases[] = {
        {"00:05", true, 5},
        {"0:05", true, 5},
        {"00:05.50", true, 5.5},
        {"0:05.50", true, 5.5},
        {"01:10.00", true, 70},
        {"00:12.345", true, 12.345},
        {"0:12.345", true, 12.345},
        {"99:99.99", true, 99 * 60 + 99.99},
        {"00:05.5", false, 0},
        {"000:05", false, 0},
        {"00:05.5000", false, 0},
        {"ar:Someone", false, 0},
        {"", false, 0},
        {"1:2", false, 0},
        {"0a:05", false, 0},
        {"00:05,50", false, 0},
        {"00-05", false, 0},
        {"\xd9\xa1:05", false, 0},
    };
    for (const Case& c : cases) {
        const QString tag = QString::fromUtf8(c.tag);
        EXPECT_EQ(IsTimeTag(tag), c.isTag) << c.tag;
        if (c.isTag) {
            EXPECT_NEAR(ParseTimeTag(tag), c.seconds, 1e-9) << c.tag;
        }
    }
    // Text that is not a time tag gives 0, the same as a tag of 00:00, so a caller has to ask
    // IsTimeTag to tell them apart.
    EXPECT_EQ(ParseTimeTag(u"abc"), 0);
    EXPECT_EQ(ParseTimeTag(u"123456"), 0);
}

TEST_F(LrcReaderTest, CompanionReplacesTheExtensionOfTheFileNameOnly) {
    // A dot in a folder's name starts no extension: cutting "/a/album.v2/song" at its last dot
    // would give "/a/album.lrc".
    const struct {
        const char* song;
        const char* companion;
    } cases[] = {
        {"/a/song.mp3", "/a/song.lrc"},
        {"/a/song.final.mp3", "/a/song.final.lrc"},
        {"/a/album.v2/song.mp3", "/a/album.v2/song.lrc"},
        {"/a/album.v2/song", "/a/album.v2/song.lrc"},
        {"song", "song.lrc"},
        {"album.v2/song", "album.v2/song.lrc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanionPath(c.song, "lrc"), c.companion) << c.song;

    // Only the song's own companion is read: not one named after the folder, nor one named
    // "lrc" beside it.
    test::SongFolder dir;
    QDir(dir.path("")).mkpath("album.v2");
    // Two decoys that a wrongly built path would find; both loads must fail until the song's own
    // file is written.
    dir.write("album.lrc", "[00:01.00]folder\n");
    dir.write("album.v2/lrc", "[00:01.00]bare\n");
    const QString song = dir.write("album.v2/song.mp3", "audio");
    EXPECT_FALSE(LoadLrc(song));
    EXPECT_FALSE(LoadLrc(dir.path("album.v2/song")));
    dir.write("album.v2/song.lrc", "[00:01.00]own\n");
    EXPECT_TRUE(LoadLrc(song));
    ASSERT_EQ(Syllables.UpperBound(), 1);
    EXPECT_EQ(Syllables[1].Text, "own");
}

TEST_F(LrcReaderTest, WordTimedLine) {
    // No line break ends this text, yet its last syllable is marked as a line end. Text before a
    // word tag belongs to the time before it: "Hel" takes the line's 12 seconds.
    ASSERT_TRUE(ParseLrcLines(u"[00:12.00]Hel<00:12.50>lo <00:13.10>world"));
    const std::vector<Timed> expected{
        {12, "Hel", false}, {12.5, "lo ", false}, {13.1, "world", true}};
    EXPECT_EQ(TimedSyllables(), expected);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Syllables[i].LineText, "Hello world");
}

TEST_F(LrcReaderTest, RepeatedLineAtEveryTimeSortedAmongTheOthers) {
    ASSERT_TRUE(ParseLrcLines(u"[00:10.00][01:10.00]Chorus\r\n[00:40.00]Verse\r\n"));
    const std::vector<Timed> expected{
        {10, "Chorus", true}, {40, "Verse", true}, {70, "Chorus", true}};
    EXPECT_EQ(TimedSyllables(), expected);
    EXPECT_EQ(Syllables[3].LineText, "Chorus");
}

TEST_F(LrcReaderTest, LineShapes) {
    // A bracketed note drops the text before it, while the unclosed bracket in "Hello [world"
    // keeps the whole line, tag included. A part whose word tag is no time is dropped with its
    // text; if it is the last part, the line end goes with it and the syllable before stays
    // unmarked. Under several line tags the word tags stay plain text. A line tag with nothing
    // behind it still gives an empty syllable, so the parse succeeds.
    struct Case {
        const char16_t* line;
        std::vector<Timed> syllables;
    } cases[] = {
        {u"[00:05]a", {{5, "a", true}}},
        {u"[0:05.50]d", {{5.5, "d", true}}},
        {u"[00:05.5]x", {}},
        {u"[000:05]x", {}},
        {u"[ar:Someone]", {}},
        {u"[ti:Some title]", {}},
        {u"plain text", {}},
        {u"[00:10.00]Hello [note] world", {{10, " world", true}}},
        {u"[00:10.00]Hello [world", {{10, "[00:10.00]Hello [world", true}}},
        {u"  [00:03.00]lead", {{3, "lead", true}}},
        {u"[00:01.00]a<x>b<00:02.00>c", {{1, "a", false}, {2, "c", true}}},
        {u"[00:01.00]a<00:02.00>b<x>c", {{1, "a", false}, {2, "b", false}}},
        {u"[00:01.00]a<00:02.00 b", {{1, "a", false}}},
        {u"[00:01.00][00:02.00]a<00:03.00>b",
         {{1, "a<00:03.00>b", true}, {2, "a<00:03.00>b", true}}},
        {u"[00:07.000]ms", {{7, "ms", true}}},
        {u"[00:01.00]<00:01.00>Meet <00:01.50>me",
         {{1, "", false}, {1, "Meet ", false}, {1.5, "me", true}}},
        {u"[", {}},
        {u"[]", {}},
        {u"[00:01.00]", {{1, "", true}}},
        {u"[00:01.00][", {{1, "[", true}}},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(ParseLrcLines(line), !c.syllables.empty()) << line.toStdString();
        EXPECT_EQ(TimedSyllables(), c.syllables) << line.toStdString();
    }
}

TEST_F(LrcReaderTest, SortIsStableAndLineTextsFollowTheSort) {
    // The tie at 10 keeps the order of the input, so "same time" falls between "a" and "b". Line
    // texts are built after the sort, from one line end to the next, so "a" joins the other line
    // as "asame time" and "b" stands alone.
    ASSERT_TRUE(ParseLrcLines(u"[00:30.00]late\n[00:10.00]a<00:11.00>b\n[00:10.00]same time\n"));
    const std::vector<Timed> expected{
        {10, "a", false}, {10, "same time", true}, {11, "b", true}, {30, "late", true}};
    EXPECT_EQ(TimedSyllables(), expected);
    EXPECT_EQ(Syllables[1].LineText, "asame time");
    EXPECT_EQ(Syllables[3].LineText, "b");
    EXPECT_EQ(Syllables[0], Syllable{});
}

TEST_F(LrcReaderTest, CrLfAndLfAlone) {
    for (const char16_t* text : {u"[00:01.00]a\r\n[00:02.00]b\r\n", u"[00:01.00]a\n[00:02.00]b\n",
                                 u"[00:01.00]a\n[00:02.00]b"}) {
        ASSERT_TRUE(ParseLrcLines(text));
        const std::vector<Timed> expected{{1, "a", true}, {2, "b", true}};
        EXPECT_EQ(TimedSyllables(), expected);
    }
}

TEST_F(LrcReaderTest, NoTimeTagsGiveNothing) {
    Syllables.Append(Syllable{"x", "x", 1, true});
    EXPECT_FALSE(ParseLrcLines(u"[ar:Someone]\r\nJust words\r\n"));
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(LrcReaderTest, BadInputIsBounded) {
    QString hugeLine(10'000'000, u'x');
    hugeLine.prepend(u"[00:01.00]");
    EXPECT_TRUE(ParseLrcLines(hugeLine));
    EXPECT_EQ(Syllables[1].Text.size(), 10'000'000);

    QString brackets(10'000'000, u'[');
    EXPECT_FALSE(ParseLrcLines(brackets));
    // The line's own tag stands right before the first word tag and gives an empty syllable, so
    // 100,000 words make 100,001.
    QString words = QStringLiteral("[00:01.00]");
    for (int i = 0; i < 100'000; ++i)
        words += QStringLiteral("<00:02.00>w");
    EXPECT_TRUE(ParseLrcLines(words));
    EXPECT_EQ(Syllables.UpperBound(), 100'001);

    // The length of 26 takes in the NUL characters. The second line counts although a NUL stands
    // before its tag.
    EXPECT_TRUE(ParseLrcLines(QStringView(u"[00:01.00]a\0b\n\0[00:02.00]\0", 26)));
    EXPECT_EQ(Syllables.UpperBound(), 2);
}

TEST_F(LrcReaderTest, LoadLrcReadsTheSongsLrcFile) {
    test::SongFolder dir;
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(dir.write("song.mp3", "audio"));
    OpenSongTags = CurrentTag->TagNames();
    EXPECT_FALSE(LoadLrc(CurrentTag->Filename())); // no file: the title is still set
    EXPECT_EQ(SongTitle, "song");

    // E9 before a line feed is not valid UTF-8, so that byte has to be read as a single-byte é.
    // The line at 2 seconds is written first but sorts to index 2.
    dir.write("song.lrc", "[00:02.00]caf\xe9\n[00:01.00]\xc5\xbc\n"); // not UTF-8 as a whole
    EXPECT_TRUE(LoadLrc(CurrentTag->Filename()));
    ASSERT_EQ(Syllables.UpperBound(), 2);
    EXPECT_EQ(Syllables[2].Text, QString::fromUtf8("café"));
    EXPECT_FALSE(WidestLine.isEmpty());

    dir.write("song.lrc", "[ar:x]\n");
    EXPECT_FALSE(LoadLrc(CurrentTag->Filename()));
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

// The readers read the files of the path they are given; no song needs to be open.
TEST_F(LrcReaderTest, ReadersTakeTheSongPathWithNoOpenSong) {
    ASSERT_FALSE(CurrentTag);
    test::SongFolder dir;
    const QString song = dir.write("song.mp3", "LYRICSBEGIN[00:03.00]three\r\nLYRICSEND");
    dir.write("song.lrc", "[00:01.00]one\n");
    dir.write("song.kok", "two;2,0000;\n");
    struct Case {
        const char* name;
        std::function<bool(const QString&)> read;
        const char* text;
    } cases[] = {
        {"lrc", LoadLrc, "one"}, {"kok", LoadKok, "two"}, {"lyrics3", LoadLyrics3, "three"}};
    for (const Case& c : cases) {
        // The readers share one model, so it is reset between them and a result cannot be left
        // over from the reader before.
        ResetLyricsModel();
        EXPECT_TRUE(c.read(song)) << c.name;
        ASSERT_EQ(Syllables.UpperBound(), 1) << c.name;
        EXPECT_EQ(Syllables[1].Text, c.text) << c.name;
        EXPECT_TRUE(SongTitle.isEmpty()) << c.name; // no tags given, no display settings
        EXPECT_FALSE(c.read(QString())) << c.name;
    }
}

struct RealLrc {
    const char* file;
    double lastTime;
    const char*
        lastLine; // a word timed earlier than the one before it is sorted into the next line
};

class RealLrcFiles : public LrcReaderTest, public ::testing::WithParamInterface<RealLrc> {};

TEST_P(RealLrcFiles, EnhancedWordTimesLoad) {
    const QString path = test::testData(QStringLiteral("lrc/") + GetParam().file);
    CANTEREL_REQUIRE_TESTDATA(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ParseLrcLines(QString::fromUtf8(file.readAll())));
    // An assertion, as the loop and the checks below index up to 334.
    ASSERT_EQ(Syllables.UpperBound(), 334);
    int lineEnds = 0;
    for (int i = 1; i <= 334; ++i) {
        lineEnds += Syllables[i].LineEnd ? 1 : 0;
        EXPECT_LE(Syllables[i - 1].Time, Syllables[i].Time) << i;
    }
    EXPECT_EQ(lineEnds, 29);
    const Syllable& last = Syllables[334];
    EXPECT_EQ(last.Text, "do.");
    EXPECT_DOUBLE_EQ(last.Time, GetParam().lastTime);
    EXPECT_TRUE(last.LineEnd);
    EXPECT_EQ(last.LineText, GetParam().lastLine);
}

// Both files give 334 syllables and 29 line ends; they differ in the last time, 307.61 against
// 306.27 seconds, and in the text of the last line.
INSTANTIATE_TEST_SUITE_P(
    Lrc, RealLrcFiles,
    ::testing::Values(RealLrc{"meet-me-in-november.lrc", 5 * 60 + 7.61, "I do."},
                      RealLrc{"meet_me_in_november.lrc", 5 * 60 + 6.27, "eI do."}));

TEST_F(LrcReaderTest, RealSimpleLrcWithHeaders) {
    const QString path = test::testData(QStringLiteral("lrc/sample.lrc"));
    CANTEREL_REQUIRE_TESTDATA(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ParseLrcLines(QString::fromUtf8(file.readAll())));
    // Header lines give no syllables, and prefixes such as "F:" stay in the text.
    const std::vector<Timed> expected{
        {12, "Line 1 lyrics", true},       {17.2, "F: Line 2 lyrics", true},
        {21.1, "M: Line 3 lyrics", true},  {24, "Line 4 lyrics", true},
        {28.25, "D: Line 5 lyrics", true}, {29.02, "Line 6 lyrics", true}};
    EXPECT_EQ(TimedSyllables(), expected);
}

} // namespace
} // namespace canterel
