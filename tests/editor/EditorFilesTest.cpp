// The editor's file commands: ".lrs" and text files, LRC and KOK export.
#include "editor/EditorFiles.h"

#include "core/DecimalSeparator.h"
#include "core/LanguageTexts.h"
#include "ui/RecordingDialogs.h"
#include "ui/cFileDialog.h"
#include "editor/lrcForm.h"
#include "engine/MP3Class.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Reads the raw bytes, without text conversion, so CR LF and the encoding can be compared exactly.
// A file that cannot be opened reads as empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Calls the file commands directly, without an editor window: the tests pass the rows, a dialog
// and no parent, and queue the answers to the dialogs beforehand.
class EditorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadLanguage();
        ResetLyricsModel();
        rows.Append(Syllable{{}, "Hel", 0.5, false});
        rows.Append(Syllable{{}, "lo", 75.5, true});
        rows.Append(Syllable{{}, "B\u00e9", 80.1, true});
    }
    void TearDown() override {
        // CurrentTag and the lyrics model outlive the fixture; left set, they would carry a song
        // name or lyrics into the next test.
        CurrentTag.reset();
        ResetLyricsModel();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString cannot do.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    void answer(const QString& file) { dialogs.fileAnswers.push_back({file}); }

    SyllableArray rows;
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    // Declared after `dialogs`, so it is destroyed before the recorder it refers to.
    ScopedDialogs scoped{dialogs};
    cFileDialog dialog;
    const ScopedDecimalSeparator point{u'.'};
};

TEST_F(EditorFilesTest, SaveLyricsAsProposesTheSongsNameAndAddsTheExtension) {
    answer(path("b"));
    SaveLyricsFile(rows, path("a.mp3"), dialog, nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "CTR: Save lyrics file");
    EXPECT_TRUE(dialogs.calls[0].text.startsWith(path("a.lrs") + "|Lyrics files")); // proposed
    // The é is one byte, 0xE9, not UTF-8, and only the rows with LineEnd set are followed by CR
    // LF.
    EXPECT_EQ(ReadAll(path("b.lrs")),
              "#Canterel\r\n[0.5]Hel[75.5]lo\r\n[80.1]B\xe9\r\n#End Canterel\r\n");

    // A name that already ends in ".LRS" keeps it; a cancel writes nothing.
    answer(path("c.LRS"));
    SaveLyricsFile(rows, path("x.lrs"), dialog, nullptr);
    EXPECT_TRUE(QFile::exists(path("c.LRS")));
    dialogs.fileAnswers.push_back({});
    SaveLyricsFile(rows, path("a.mp3"), dialog, nullptr);
    EXPECT_FALSE(QFile::exists(path("a.lrs")));

    SaveLyricsFile(SyllableArray(), path("a.mp3"), dialog, nullptr);
    EXPECT_EQ(dialogs.calls.back().text, "There is nothing to save.");
    EXPECT_EQ(dialogs.calls.back().icon, MessageIcon::Information);
}

TEST_F(EditorFilesTest, OpenLyricsReadsIntoTheWorkingList) {
    // The comma in "0,5" is read as a decimal sign even though the separator is set to a point.
    answer(write("a.lrs", "#Canterel\r\n[0,5]Hel[1]lo\r\n[2]x\r\n#End Canterel\r\n"));
    EXPECT_EQ(OpenLyricsFile(dialog, nullptr), path("a.lrs"));
    ASSERT_EQ(EditSyllables.UpperBound(), 3);
    EXPECT_EQ(EditSyllables[1].Time, 0.5);
    EXPECT_TRUE(EditSyllables[2].LineEnd);

    const SyllableArray before = EditSyllables;
    // Text in front of the first time tag makes the block invalid; the working list must survive
    // that, as it must an empty file.
    answer(write("bad.lrs", "#Canterel\r\ntext[1]x\r\n#End Canterel\r\n"));
    EXPECT_EQ(OpenLyricsFile(dialog, nullptr), QString());
    EXPECT_EQ(EditSyllables, before);
    EXPECT_EQ(dialogs.calls.back().text, "Lyrics format doesn't seem to be valid.");
    answer(write("empty.lrs", ""));
    EXPECT_EQ(OpenLyricsFile(dialog, nullptr), QString());
    EXPECT_EQ(EditSyllables, before);
}

TEST_F(EditorFilesTest, SizeLimitsForOpening) {
    const QByteArray block = "#Canterel\r\n[1]a\r\n#End Canterel\r\n#";
    // Each pair sits on the two sides of a limit: 300,999 bytes open as lyrics and 301,000 do not;
    // for plain text the step is from 500,999 to 501,000.
    const struct {
        bool lyrics;
        qsizetype size;
        bool opened;
    } cases[] = {{true, 300999, true}, {true, 301000, false}, {false, 500999, true}, {false, 501000, false}};
    for (const auto& c : cases) {
        // The block takes 33 bytes and spaces fill the rest, so the file has exactly c.size bytes
        // and still holds valid lyrics.
        const QString file = write("f", block + QByteArray(c.size - block.size(), ' '));
        answer(file);
        const int messages = dialogs.messageCount();
        const bool opened =
            c.lyrics ? !OpenLyricsFile(dialog, nullptr).isEmpty() : OpenTextFile(dialog, nullptr).has_value();
        EXPECT_EQ(opened, c.opened) << c.size;
        if (!c.opened) {
            EXPECT_EQ(dialogs.messageCount(), messages + 1);
            EXPECT_EQ(dialogs.calls.back().text, "The file cannot be greater than 600 kB.");
        }
    }
}

TEST_F(EditorFilesTest, TextFilesOpenAndSave) {
    answer(write("in.txt", "one\r\ntw\xf3\r\n"));
    EXPECT_EQ(OpenTextFile(dialog, nullptr), "one\r\ntw\u00f3\r\n");
    answer(path("out"));
    SaveTextFile("one\ntwo", path("song.mp3"), dialog, nullptr);
    EXPECT_TRUE(dialogs.calls.back().text.startsWith(path("song.txt") + "|Text files"));
    EXPECT_EQ(ReadAll(path("out.txt")), "one\r\ntwo\r\n");
    SaveTextFile("", path("song.mp3"), dialog, nullptr);
    EXPECT_EQ(dialogs.calls.back().text, "There is nothing to save.");
    // A folder cannot be opened as text; a file cannot be written over a folder.
    answer(dir.path());
    EXPECT_FALSE(OpenTextFile(dialog, nullptr).has_value());
    EXPECT_TRUE(dialogs.calls.back().text.contains(dir.path()));
    // The name already ends in ".txt", so no extension is added and the write meets the folder
    // itself.
    QDir(dir.path()).mkdir("folder.txt");
    answer(path("folder.txt"));
    SaveTextFile("x", {}, dialog, nullptr);
    EXPECT_TRUE(dialogs.calls.back().text.startsWith("The file could not be saved."));
    EXPECT_EQ(dialogs.calls.back().icon, MessageIcon::Critical);
}

// Answers the export's choice of time tags when it shows: `syllables` or not, or closes it.
void AnswerChoice(std::optional<bool> syllables) {
    // The export blocks in its modal form, so the answer is scheduled first and runs from the
    // form's own event loop, when the form is the active modal widget.
    QTimer::singleShot(0, [syllables] {
        auto* form = qobject_cast<lrcForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        if (!syllables) return form->reject();
        form->findChild<QRadioButton*>(*syllables ? "LRC1" : "LRC0")->setChecked(true);
        form->findChild<QPushButton*>("Command1")->click();
    });
}

TEST_F(EditorFilesTest, ExportsNamedAfterTheSong) {
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(path("song.mp3"));

    AnswerChoice(false);
    answer(path("lines.lrc"));
    ExportLrc(rows, dialog, nullptr);
    EXPECT_EQ(dialogs.calls.back().title, "CTR: Export LRC");
    EXPECT_EQ(dialogs.calls.back().text, path("song.lrc") + "|*.lrc");
    // Line tags only, in whole seconds: 0.5 gives 00:00, 80.1 gives 01:20, and the 75.5 inside the
    // first line is dropped.
    EXPECT_EQ(ReadAll(path("lines.lrc")), "[00:00]Hello\r\n[01:20]B\xe9\r\n");

    AnswerChoice(true);
    answer(path("words.lrc"));
    ExportLrc(rows, dialog, nullptr);
    // The first syllable of a line has its time in square brackets, later ones in angle brackets,
    // in hundredths of a second: 75.5 becomes 01:15.50.
    EXPECT_EQ(ReadAll(path("words.lrc")), "[00:00.50]Hel<01:15.50>lo\r\n[01:20.10]B\xe9\r\n\r\n");

    answer(path("song.kok"));
    ExportKok(rows, dialog, nullptr);
    EXPECT_EQ(dialogs.calls.back().title, "CTR: Export KOK");
    // Each syllable is its text and its time, both closed by a semicolon; the time has four
    // decimals after a comma, though the separator set here is a point.
    EXPECT_EQ(ReadAll(path("song.kok")), "Hel;0,5000;lo;75,5000;\r\nB\xe9;80,1000;\r\n\r\n");

    // Closing the choice, or cancelling the file, writes nothing.
    const size_t shown = dialogs.calls.size();
    AnswerChoice(std::nullopt);
    ExportLrc(rows, dialog, nullptr);
    // The count is unchanged, so closing the choice ends the export before the file is asked for.
    EXPECT_EQ(dialogs.calls.size(), shown);
    dialogs.fileAnswers.push_back({});
    ExportKok(rows, dialog, nullptr);
    EXPECT_FALSE(QFile::exists(path("song.lrc")));

    ExportKok(SyllableArray(), dialog, nullptr);
    EXPECT_EQ(dialogs.calls.back().text, "There is nothing to save.");
}

} // namespace
} // namespace canterel
