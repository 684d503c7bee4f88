// Saving the lyrics block and the display-settings block into the open song.
#include "core/DecimalSeparator.h"
#include "editor/MediaSave.h"
#include "engine/MP3Class.h"
#include "engine/MP3ClassFixtures.h"
#include "engine/TransportFixture.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/LyricsSearch.h"
#include "support/TestData.h"

#include <QDir>

namespace canterel::test {
namespace {

// Three syllables in two lines: the true flags end a line after "lo" and after "Bye". The time
// 3.0004 is there to be shortened when it is written.
SyllableArray TwoLines() {
    SyllableArray list;
    list.Append(Syllable{{}, "Hel", 0.5, false});
    list.Append(Syllable{{}, "lo", 1.25, true});
    list.Append(Syllable{{}, "Bye", 3.0004, true});
    return list;
}

// What TwoLines() looks like in a file when the decimal separator is a point: times without
// trailing zeros, 3.0004 written as 3, and a line end after each flagged syllable.
const QByteArray TwoLinesBlock = "#Canterel\r\n[0.5]Hel[1.25]lo\r\n[3]Bye\r\n#End Canterel\r\n";

class MediaSaveTest : public TransportFixture {
protected:
    // Returns an empty path when the test data is not there, for the caller to check before going
    // on. The copy can take over read-only permissions from its source, so the owner's write
    // permission is set for the save to work.
    QString copy(const QString& relative, const QString& name) {
        const QString source = testData(relative);
        if (source.isEmpty()) return {};
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // The texts in the order they were shown, both for comparing and for printing when a test
    // expected none.
    QStringList messages() const {
        QStringList texts;
        for (const auto& call : dialogs_.calls)
            texts << call.text;
        return texts;
    }

    // Hidden and system files are listed too, so a temporary file left beside the song is noticed
    // whatever its attributes.
    QStringList folderEntries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(MediaSaveTest, SavedTwiceIntoAnMp3WithBothTags) {
    const QString path = copy("mp3/id3v1v2-combined.mp3", "song.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const QByteArray original = readFile(path);
    ASSERT_TRUE(OpenName(path, false));
    // Times are written with the current separator, so it is fixed to match TwoLinesBlock whatever
    // the machine's locale.
    const ScopedDecimalSeparator point(u'.');

    SaveLyricsToMedia(TwoLines(), path, nullptr);
    const QByteArray once = readFile(path);
    // An ID3v1 tag is the last 128 bytes of an MP3. The block has to go in front of it, or players
    // would no longer find the tag at the end of the file.
    const QByteArray audio = original.first(original.size() - 128);
    EXPECT_EQ(once, audio + "\r\n" + TwoLinesBlock + original.last(128));

    SaveLyricsToMedia(TwoLines(), path, nullptr);
    // The old block is replaced, not added to. The line end written in front of it stays, however,
    // and the new block brings another, so each save adds two bytes.
    EXPECT_EQ(readFile(path), audio + "\r\n\r\n" + TwoLinesBlock + original.last(128));
    EXPECT_TRUE(dialogs_.calls.empty()) << messages().join('\n').toStdString();
    EXPECT_EQ(folderEntries(), QStringList{"song.mp3"});
    // Looking for the lyrics also loads them into Syllables, which the next checks read.
    EXPECT_EQ(FindLyrics(path), LyricsSource::Block);
    EXPECT_EQ(Syllables.UpperBound(), 3);
    EXPECT_EQ(Syllables[3].Text, "Bye");
}

TEST_F(MediaSaveTest, CommaSeparatorIsReadBack) {
    const QString path = song("song.wav");
    ASSERT_TRUE(OpenName(path, false));
    // Saving and reading both happen while the comma is set: "1,25" has to come back as 1.25, not
    // as 1 or as text.
    const ScopedDecimalSeparator comma(u',');
    SaveLyricsToMedia(TwoLines(), path, nullptr);
    EXPECT_TRUE(readFile(path).endsWith("[0,5]Hel[1,25]lo\r\n[3]Bye\r\n#End Canterel\r\n"));
    EXPECT_EQ(FindLyrics(path), LyricsSource::Block);
    EXPECT_DOUBLE_EQ(Syllables[2].Time, 1.25);
}

TEST_F(MediaSaveTest, EachBlockKeepsTheOtherBehindIt) {
    const QString path = song("song.wav");
    ASSERT_TRUE(OpenName(path, false));
    const ScopedDecimalSeparator point(u'.');
    const QByteArray audio = readFile(path);
    Graphs.Artist = "Singer";
    Graphs.ForeColor = 255;
    Pictures.Append(KaraokePicture{dir_.filePath("a.png"), 5, "Slide", "Left", 3});
    // Only the settings given above appear. In the image line the last two fields change places
    // against KaraokePicture: the number 3 is written before "Left".
    const QByteArray graphsBlock = "#CTRGraphs\r\n#ARTIST=Singer\r\n#FORE COLOR=255\r\n#IMAGE=" +
                                   dir_.filePath("a.png").toUtf8() +
                                   "%5%Slide%3%Left\r\n\r\n#End CTRGraphs\r\n";

    SaveLyricsToMedia(TwoLines(), path, nullptr);
    ASSERT_TRUE(SaveGraphsBlock());
    EXPECT_EQ(readFile(path), audio + "\r\n" + TwoLinesBlock + "\r\n" + graphsBlock);
    // The lyrics again: what followed the old block (its line end, the line end in front of the
    // settings block and that block) stays behind the new one, with a line end of its own.
    SaveLyricsToMedia(TwoLines(), path, nullptr);
    EXPECT_EQ(readFile(path),
              audio + "\r\n\r\n" + TwoLinesBlock + "\r\n\r\n" + graphsBlock + "\r\n");
    // The settings again: the lyrics block in front of it is untouched.
    ASSERT_TRUE(SaveGraphsBlock());
    // The line end that stood behind the settings block is gone, and the run of line ends in front
    // of it has grown from two to three.
    EXPECT_EQ(readFile(path),
              audio + "\r\n\r\n" + TwoLinesBlock + "\r\n\r\n\r\n" + graphsBlock);
    // Clears the values in memory, so the checks below can pass only on what LoadGraphs reads from
    // the file.
    ResetGraphs();
    LoadGraphs(path);
    EXPECT_EQ(Graphs.Artist, "Singer");
    EXPECT_EQ(Graphs.ForeColor, 255);
    ASSERT_EQ(Pictures.UpperBound(), 1);
    EXPECT_EQ(Pictures[1].Effect, "Slide");
    EXPECT_EQ(FindLyrics(path), LyricsSource::Block);
    EXPECT_TRUE(dialogs_.calls.empty()) << messages().join('\n').toStdString();
}

TEST_F(MediaSaveTest, MidiSongGetsTheBlockWithoutTagStep) {
    // A MIDI file whose last 128 bytes happen to begin with "TAG" is not an MP3 with a tag.
    const QByteArray midi = midiFile(QByteArray("\0\xFF\x01\x7BTAG", 7) + QByteArray(123, 'x'));
    const QString path = writeFile(dir_.filePath("song.mid"), midi);
    // The song is not opened through OpenName here, so the mode and the tag object with its file
    // name are set by hand. SaveGraphsBlock takes no path and depends on this state.
    MidiMode = true;
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(path);
    const ScopedDecimalSeparator point(u'.');
    SaveLyricsToMedia(TwoLines(), path, nullptr);
    EXPECT_EQ(readFile(path), midi + "\r\n" + TwoLinesBlock);
    ASSERT_TRUE(SaveGraphsBlock());
    // Settings left at their defaults still give a block, made of the two markers and an empty
    // line.
    EXPECT_EQ(readFile(path), midi + "\r\n" + TwoLinesBlock + "\r\n#CTRGraphs\r\n\r\n#End CTRGraphs\r\n");
    EXPECT_TRUE(dialogs_.calls.empty()) << messages().join('\n').toStdString();
}

TEST_F(MediaSaveTest, NothingIsWrittenWithoutSongRowsOrAudio) {
    const QString path = song("song.wav");
    const QByteArray original = readFile(path);
    // No song has been opened yet, so both saves must refuse before they touch the file.
    SaveLyricsToMedia(TwoLines(), path, nullptr);
    EXPECT_FALSE(SaveGraphsBlock()); // no song open: said so
    ASSERT_TRUE(OpenName(path, false));
    SaveLyricsToMedia(SyllableArray(), path, nullptr);
    // Replaces the content of the song that is already open: both saves must look at the file as
    // it is now, not as it was when opened.
    writeFile(path, "not audio at all");
    SaveLyricsToMedia(TwoLines(), path, nullptr);
    EXPECT_FALSE(SaveGraphsBlock());
    // Five refused saves, one message for each, in the order of the calls above.
    EXPECT_EQ(messages(), (QStringList{"There is no audio device open.",
                                       "First you must open media file\r\nto set or change graphics settings.",
                                       "There is nothing to save.",
                                       "Destination file is not an audio file!",
                                       "Destination file is not an audio file!"}));
    EXPECT_EQ(readFile(path), "not audio at all");
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Critical);
    EXPECT_EQ(dialogs_.calls[2].icon, MessageIcon::Information);
}

TEST_F(MediaSaveTest, RowsMadeForAnotherSongAskFirst) {
    const QString path = song("song.wav");
    const QByteArray original = readFile(path);
    ASSERT_TRUE(OpenName(path, false));
    // The answers are used up in order: the first save is declined, the second confirmed.
    dialogs_.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
    SaveLyricsToMedia(TwoLines(), dir_.filePath("other.mp3"), nullptr);
    EXPECT_EQ(readFile(path), original);
    SaveLyricsToMedia(TwoLines(), dir_.filePath("other.mp3"), nullptr);
    // After Yes the rows go into the open song, not into the file they were made for.
    EXPECT_NE(readFile(path), original);
    ASSERT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_EQ(dialogs_.calls[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialogs_.calls[0].text.contains(path));
    EXPECT_TRUE(dialogs_.calls[0].text.contains("other.mp3"));
}

TEST_F(MediaSaveTest, FailuresLeaveTheSongByteIdenticalAndAreShown) {
    const QString path = song("song.wav");
    const QByteArray original = readFile(path);
    ASSERT_TRUE(OpenName(path, false));
    // Gives the settings block a value of its own to write.
    Graphs.Title = "T";

    // A read-only song: the rename would replace it, so it is refused.
    QFile::setPermissions(path, QFile::ReadOwner);
    SaveLyricsToMedia(TwoLines(), path, nullptr);
    EXPECT_FALSE(SaveGraphsBlock());
    // Write permission returns before the next step, so that step fails for lack of space and not
    // for the same reason as this one.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        // Half the song's size is too little for a full new copy, so writing breaks off in the
        // middle. The limit lasts to the end of this block.
        FileSizeLimit full(original.size() / 2); // the disk fills half-way
        SaveLyricsToMedia(TwoLines(), path, nullptr);
        EXPECT_FALSE(SaveGraphsBlock());
    }
    // Two refused saves on the read-only song and two on the full disk; the locked folder adds two
    // more where lockFolder reports success.
    int expected = 4;
    if (lockFolder(dir_.path(), true)) {
        SaveLyricsToMedia(TwoLines(), path, nullptr);
        EXPECT_FALSE(SaveGraphsBlock());
        // Unlocked again so that the folder can be listed below and removed at the end.
        lockFolder(dir_.path(), false);
        expected += 2;
    }
    EXPECT_EQ(readFile(path), original);
    // The broken-off writes must not leave a partial file behind either.
    EXPECT_EQ(folderEntries(), QStringList{"song.wav"});
    ASSERT_EQ(dialogs_.messageCount(), expected);
    for (const auto& call : dialogs_.calls) {
        EXPECT_EQ(call.icon, MessageIcon::Critical);
        EXPECT_TRUE(call.text.startsWith("The file could not be saved.")) << call.text.toStdString();
        EXPECT_TRUE(call.text.contains(path)) << call.text.toStdString();
    }
}

} // namespace
} // namespace canterel::test
