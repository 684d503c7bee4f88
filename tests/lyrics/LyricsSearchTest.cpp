/*
 * Checks where FindLyrics takes a song's lyrics from and what it leaves in Syllables. The order is
 * a #Canterel block in the song, then the .lrs, .lrc and .kok files of the same name, then a
 * Lyrics3 block. Many tests put a usable later source beside the song, so the returned
 * LyricsSource shows whether the search stopped or went on. A missing or malformed block lets it
 * go on, while an empty block, markers in the wrong order or an unreadable song end it.
 */
#include "lyrics/LyricsSearch.h"

#include "LyricsTestFiles.h"
#include "core/LanguageTexts.h"
#include "engine/MP3Class.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/SongFileBytes.h"
#include "ui/RecordingDialogs.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Crlf;
using test::SongFolder;

// Block("[1]a") gives #Canterel, [1]a and #End Canterel, each closed by CR LF, 32 bytes in all.
// The same text serves as a block inside a song and as a whole .lrs file.
QByteArray Block(const char* lyricLine) {
    return Crlf({"#Canterel", lyricLine}) + "#End Canterel\r\n";
}

class LyricsSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
    SongFolder dir;
};

TEST_F(LyricsSearchTest, BlockInTheSongBeatsTheLrsFile) {
    const QString song = dir.write("song.mp3", "audio" + Block("[1]from song") + "TAG");
    dir.write("song.lrs", Block("[2]from lrs"));
    EXPECT_EQ(FindLyrics(song), LyricsSource::Block);
    EXPECT_EQ(Syllables[1].Text, "from song");
}

TEST_F(LyricsSearchTest, LrsFileWhenTheSongHasNoBlock) {
    const QString song = dir.write("song.mp3", "audio only");
    dir.write("song.lrs", Block("[2]from lrs"));
    EXPECT_EQ(FindLyrics(song), LyricsSource::Lrs);
    EXPECT_EQ(Syllables[1].Text, "from lrs");
    EXPECT_TRUE(LoadLyrics(song));
}

TEST_F(LyricsSearchTest, MalformedBlockGoesOnToTheLrsFile) {
    // The bracket after the a is never closed, which spoils the block. Its markers are in order,
    // so this costs only the block and not the whole search.
    const QString song = dir.write("song.mp3", "audio" + Block("[1]a[b"));
    dir.write("song.lrs", Block("[2]from lrs"));
    EXPECT_EQ(FindLyrics(song), LyricsSource::Lrs);
}

TEST_F(LyricsSearchTest, LastMarkersCount) {
    // Pairing the first start marker with the last end marker would take in both blocks. The
    // single syllable shows that the last of each is used.
    const QString song = dir.write("song.mp3", "audio" + Block("[1]first") + Block("[2]second"));
    EXPECT_EQ(FindLyrics(song), LyricsSource::Block);
    ASSERT_EQ(Syllables.UpperBound(), 1);
    EXPECT_EQ(Syllables[1].Text, "second");
}

TEST_F(LyricsSearchTest, EmptyBlockEndsTheSearch) {
    // Markers with nothing between them still count as a block that was found, so the .lrs file is
    // not read and the song has no lyrics.
    const QString song = dir.write("song.mp3", "audio#Canterel\r\n#End Canterel");
    dir.write("song.lrs", Block("[2]from lrs"));
    EXPECT_EQ(FindLyrics(song), LyricsSource::Block);
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(LyricsSearchTest, EndMarkerBeforeStartMarkerEndsTheWholeSearch) {
    // The last start marker now stands behind the last end marker, so the complete block before it
    // does not count and the .lrs file is not tried either.
    const QString song = dir.write("song.mp3", "audio" + Block("[1]a") + "#Canterel");
    dir.write("song.lrs", Block("[2]from lrs"));
    // Left over from an earlier song, this syllable must go even when the search finds nothing.
    Syllables.Append(Syllable{"x", "x", 1, false});
    EXPECT_EQ(FindLyrics(song), LyricsSource::None);
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(LyricsSearchTest, UnreadableSongEndsTheSearch) {
    // Only the .lrs file exists. It would be usable, but without a readable song the search never
    // gets to it.
    dir.write("gone.lrs", Block("[2]from lrs"));
    EXPECT_EQ(FindLyrics(dir.path("gone.mp3")), LyricsSource::None);
}

TEST_F(LyricsSearchTest, EncodingUtf8ElseCodePage) {
    // The two bytes before the block are not valid UTF-8, yet the text is still read as UTF-8: the
    // choice rests on the block and not on the whole file.
    const QString utf8 =
        dir.write("u.mp3", "\xff\xfe" + Block("[1]Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87"));
    EXPECT_EQ(FindLyrics(utf8), LyricsSource::Block);
    EXPECT_EQ(Syllables[1].Text, QString::fromUtf8("Zażółć"));
    // A lone \xe9 before a line break is not valid UTF-8, so the code page is used.
    const QString ansi = dir.write("a.mp3", Block("[1]caf\xe9"));
    EXPECT_EQ(FindLyrics(ansi), LyricsSource::Block);
    EXPECT_EQ(Syllables[1].Text, QString::fromUtf8("café"));
    PolishUI = true; // the Polish user interface reads windows-1250
    // The literal is split because d is a hex digit: written in one piece, \xf3d would be taken as
    // a single escape.
    EXPECT_EQ(FindLyrics(dir.write("p.mp3", Block("[1]\xb3\xf3"
                                                  "d\x9f"))),
              LyricsSource::Block);
    // PolishUI is global, so it is put back before other tests read with it.
    PolishUI = false;
    EXPECT_EQ(Syllables[1].Text, QString::fromUtf8("łódź"));
}

TEST_F(LyricsSearchTest, BadInputEndsWithoutLyrics) {
    QByteArray large(50 * 1024 * 1024, 'x');
    EXPECT_EQ(FindLyrics(dir.write("large.mp3", large)), LyricsSource::None);

    QByteArray garbage(1024 * 1024, '\0');
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : garbage)
        byte = static_cast<char>(random.bounded(256));
    const QString noise = dir.write("noise.mp3", garbage);
    FindLyrics(noise); // whatever it finds, it returns
    EXPECT_EQ(
        FindLyrics(dir.write("noise2.mp3", garbage + "#Canterel" + garbage + "#End Canterel")),
        LyricsSource::None);

    EXPECT_EQ(FindLyrics(dir.write("end.mp3", "audio#Canterel")), LyricsSource::None);
    // Blank lines alone between the markers make an empty block, which counts as found.
    EXPECT_EQ(FindLyrics(dir.write("crlf.mp3", "#Canterel\r\n\r\n\r\n#End Canterel")),
              LyricsSource::Block);
    EXPECT_EQ(FindLyrics(dir.write("empty.mp3", "")), LyricsSource::None);
    // Files shorter than the markers, and ones that end at a page boundary.
    for (int size : {1, 2, 8, 12, 4095, 4096, 8192})
        EXPECT_EQ(FindLyrics(dir.write("short.mp3", QByteArray(size, '#'))), LyricsSource::None);
    // An empty name makes path give the folder itself, which is no readable song.
    EXPECT_EQ(FindLyrics(dir.path("")), LyricsSource::None);
}

// An LRC or KOK file far larger than any lyrics is passed over unread (a sparse file: its size
// costs no disk), the user is told which and why, and the search goes on with the next source.
TEST_F(LyricsSearchTest, CompanionFarLargerThanAnyLyricsIsPassedOverAndTold) {
    // Growing the file keeps its valid lyrics at the front, so at one byte over the limit only the
    // size can be the reason to pass it over. The write empties the file first, so no case
    // inherits the size of the one before.
    const auto sized = [this](const QString& name, const QByteArray& text, bool large) {
        const QString path = dir.write(name, text);
        if (large) QFile(path).resize(MostLyricsFileBytes + 1);
    };
    // The field told lists the files the user must hear about, one message each, in the order they
    // are tried.
    struct Case {
        bool largeLrc;
        bool largeKok;
        LyricsSource found;
        std::vector<const char*> told;
    } cases[] = {
        {false, false, LyricsSource::Lrc, {}},
        {true, false, LyricsSource::Kok, {"song.lrc"}},
        {true, true, LyricsSource::None, {"song.lrc", "song.kok"}},
    };
    const QString song = dir.write("song.mp3", "audio");
    for (const Case& c : cases) {
        sized("song.lrc", "[00:03.00]lrc\n", c.largeLrc);
        sized("song.kok", "kok;4,0000;\n", c.largeKok);
        // A new recorder for each case holds the messages of that search alone.
        RecordingDialogs dialogs;
        const ScopedDialogs scoped(dialogs);
        ResetLyricsModel();
        EXPECT_EQ(LyricsSourceName(FindLyrics(song)), LyricsSourceName(c.found));
        // Must stop the test on a mismatch, since the loop below indexes calls by the length of
        // told.
        ASSERT_EQ(dialogs.calls.size(), c.told.size());
        for (size_t i = 0; i < c.told.size(); ++i) {
            EXPECT_TRUE(dialogs.calls[i].text.contains(dir.path(c.told[i])));
            EXPECT_TRUE(dialogs.calls[i].text.contains(QStringLiteral("16.0 MiB"))) << dialogs.calls[i].text.toStdString();
        }
    }
}

// The blocks follow the audio: only the file's last megabytes are searched, so a long song is
// not read through at every open (sparse files: their size costs no disk).
TEST_F(LyricsSearchTest, BlocksAreLookedForAtTheFilesEndOnly) {
    const QByteArray block = Block("[1]found");
    for (const bool atEnd : {true, false}) {
        QFile file(dir.path(atEnd ? "end.mp3" : "start.mp3"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is 1 MiB longer than the part searched, so a block at offset 0 lies wholly
        // outside that part.
        const qint64 size = TailSearchBytes + (qint64(1) << 20);
        // At the end, the block is followed by 128 more bytes, which the resize below adds: it
        // need not be the last thing in the file.
        ASSERT_TRUE(file.seek(atEnd ? size - block.size() - 128 : 0));
        file.write(block);
        ASSERT_TRUE(file.resize(size));
        file.close();
        ResetLyricsModel();
        EXPECT_EQ(LyricsSourceName(FindLyrics(file.fileName())),
                  LyricsSourceName(atEnd ? LyricsSource::Block : LyricsSource::None));
    }
}

// All five sources exist at first. Each step searches, checks what was found and then removes that
// source, so the next search has to fall to the one after it, until none is left.
TEST_F(LyricsSearchTest, SourcesInTheirOrder) {
    const QString song = dir.path("song.mp3");
    // The Lyrics3 step needs CurrentTag to name this song; the other tests here don't get as far
    // as finding Lyrics3 lyrics.
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(song);
    const QByteArray lyrics3 = "LYRICSBEGIN[00:05.00]lyrics3\r\nLYRICSEND";
    dir.write("song.mp3", "audio" + Block("[1]block") + lyrics3);
    dir.write("song.lrs", Block("[2]lrs"));
    dir.write("song.lrc", "[00:03.00]lrc\n");
    dir.write("song.kok", "kok;4,0000;\n");
    struct Step {
        LyricsSource source;
        const char* text;
        // Null where the source is not a file of its own: blocks inside the song are removed by
        // writing the song again.
        const char* removeAfter;
    } steps[] = {
        {LyricsSource::Block, "block", nullptr},     {LyricsSource::Lrs, "lrs", "song.lrs"},
        {LyricsSource::Lrc, "lrc", "song.lrc"},      {LyricsSource::Kok, "kok", "song.kok"},
        {LyricsSource::Lyrics3, "lyrics3", nullptr}, {LyricsSource::None, nullptr, nullptr}};
    for (const Step& step : steps) {
        ResetLyricsModel();
        const LyricsSource found = FindLyrics(song);
        EXPECT_EQ(LyricsSourceName(found), LyricsSourceName(step.source));
        if (step.text) {
            ASSERT_EQ(Syllables.UpperBound(), 1);
            EXPECT_EQ(Syllables[1].Text, step.text);
        } else {
            EXPECT_EQ(Syllables.UpperBound(), 0);
        }
        // The flag must be set for KOK lyrics and stay clear for all other sources.
        EXPECT_EQ(KokLyrics, step.source == LyricsSource::Kok);
        // Take away the source just found, so the next one shows.
        switch (step.source) {
        case LyricsSource::Block:
            // Drops the #Canterel block but keeps the Lyrics3 one, which has to last until the
            // companion files are gone.
            dir.write("song.mp3", "audio" + lyrics3);
            break;
        case LyricsSource::Lrs:
        case LyricsSource::Lrc:
        case LyricsSource::Kok:
            QFile::remove(dir.path(step.removeAfter));
            break;
        default:
            dir.write("song.mp3", "audio");
        }
    }
    CurrentTag.reset();
}

} // namespace
} // namespace canterel
