// The editor window's File menu over its file work: the deferred save into the song, opening
// lyrics files and importing, with and without a song open.
#include "core/DecimalSeparator.h"
#include "ui/cFileDialog.h"
#include "editor/Editor.h"
#include "engine/MP3ClassFixtures.h"
#include "engine/TransportFixture.h"
#include "lyrics/LyricsSearch.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace canterel::test {
namespace {

// Runs a nested event loop for `ms` milliseconds, so that timers and queued work on this thread
// get their turn; a plain sleep would hold them back.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class EditorFileCommandsTest : public TransportFixture {
protected:
    Editor& editor() { return form<Editor>(); }

    // The rows as the editor holds them; the editor loads first, from the player's lyrics.
    void setRows(std::initializer_list<Syllable> syllables) {
        Editor& loaded = editor();
        EditSyllables.Clear();
        for (const Syllable& s : syllables)
            EditSyllables.Append(s);
        // The visible rows are refilled from the list just built, so both describe the same
        // syllables.
        loaded.FillListFromLyrics();
    }

    // Keeps times written as "0.5" whatever the machine's locale.
    const ScopedDecimalSeparator point_{u'.'};
};

TEST_F(EditorFileCommandsTest, SaveIsDeferredAndWritesTheRowsIntoTheSong) {
    const QString path = song("song.wav");
    // Read before the save, so the comparison below also shows that the song's own bytes stay in
    // front of the block.
    const QByteArray original = readFile(path);
    ASSERT_TRUE(OpenName(path, false));
    setRows({Syllable{{}, "La ", 0.5, false}, Syllable{{}, "la", 1.25, true}});
    EditFile = path;
    editor().MeasureLab();
    editor().mnuFile(5)->trigger();
    EXPECT_EQ(readFile(path), original); // not before the menu has closed
    Wait(150);
    // Each row gives its time in brackets and then its text, and a row with LineEnd set closes the
    // line: 0.5 and 1.25 share one line here because only the second row has it.
    EXPECT_EQ(readFile(path), original + "\r\n#Canterel\r\n[0.5]La [1.25]la\r\n#End Canterel\r\n");
    EXPECT_EQ(FindLyrics(path), LyricsSource::Block);
    EXPECT_TRUE(dialogs_.calls.empty());

    // With no rows Save only says so.
    setRows({});
    editor().SaveCommand();
    Wait(100);
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].text, "There is nothing to save.");
}

TEST_F(EditorFileCommandsTest, OpenLyricsWithAndWithoutASong) {
    const QString lrs = dir_.filePath("words.lrs");
    ASSERT_TRUE(WriteText(lrs, "#Canterel\r\n[1]one [2]two\r\n[3]three\r\n#End Canterel\r\n"));
    dialogs_.fileAnswers.push_back({lrs});
    editor().OpenLyricsFile();
    EXPECT_EQ(editor().StatusPanel()->text(), lrs);
    // One row per timed syllable, not per line: two from the first line and one from the second.
    EXPECT_EQ(editor().Rows().rowCount(), 3);
    EXPECT_EQ(Syllables.UpperBound(), 0); // no song: the player's lyrics stay

    const QString path = song("song.wav");
    ASSERT_TRUE(OpenName(path, false));
    dialogs_.fileAnswers.push_back({lrs});
    editor().OpenLyricsFile();
    EXPECT_EQ(EditFile, path);
    EXPECT_EQ(editor().StatusPanel()->text(), path);
    EXPECT_EQ(Syllables, EditSyllables);
    EXPECT_TRUE(editor().Lyrics()->toPlainText().startsWith("one two"));
}

TEST_F(EditorFileCommandsTest, ImportIntoTheOpenSongAndFailedImport) {
    const QString path = song("song.wav");
    ASSERT_TRUE(OpenName(path, false));
    setRows({Syllable{{}, "kept", 4, true}});
    const SyllableArray kept = EditSyllables;
    const QString lrc = dir_.filePath("other.lrc");
    ASSERT_TRUE(WriteText(lrc, "[00:01.00]a<00:01.50>b\r\n[00:02.00]c\r\n"));
    // This file is never created, so the import fails and must leave both the list and its rows
    // alone.
    dialogs_.fileAnswers.push_back({dir_.filePath("no.mp3")});
    ASSERT_EQ(editor().Rows().rowCount(), 1);
    editor().ImportLyrics();
    EXPECT_EQ(EditSyllables, kept);
    EXPECT_EQ(editor().Rows().rowCount(), 1);

    dialogs_.fileAnswers.push_back({lrc});
    editor().ImportLyrics();
    // The line tags time a and c, and the inner tag times b: three rows, which replace "kept"
    // rather than follow it.
    EXPECT_EQ(editor().Rows().rowCount(), 3);
    EXPECT_EQ(Syllables, EditSyllables);
    EXPECT_EQ(EditFile, path);
    // Only the two file choosers were recorded, so the failed import showed no message.
    EXPECT_TRUE(dialogs_.calls.size() == 2);
}

TEST_F(EditorFileCommandsTest, TextFilesThroughTheFreeTextBox) {
    const QString in = dir_.filePath("in.txt");
    ASSERT_TRUE(WriteText(in, "first line\r\nsecond\r\n"));
    dialogs_.fileAnswers.push_back({in});
    editor().OpenTextFile();
    EXPECT_EQ(editor().Lyrics()->toPlainText(), "first line\nsecond\n");
    dialogs_.fileAnswers.push_back({dir_.filePath("out.txt")});
    editor().SaveTextFile();
    // The box holds bare "\n"; saving turns each into CR LF and adds one more at the end, hence
    // the empty last line.
    EXPECT_EQ(readFile(dir_.filePath("out.txt")), "first line\r\nsecond\r\n\r\n");
}

} // namespace
} // namespace canterel::test
