/*
 * Drives the file, colour, font and folder dialogs without a user and checks what they hand back.
 * Each test puts a RecordingDialogs in place through ScopedDialogs, queues the answers and then
 * opens the dialog. Answers are used up in order, an empty queue counts as a cancel, and each call
 * is recorded so its text can be examined.
 */
#include "ui/cFileDialog.h"

#include "core/ErrorReport.h"
#include "ui/FolderPicker.h"
#include "ui/RecordingDialogs.h"
#include "settings/ThemeClass.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Makes a one-byte file. ASSERT_TRUE needs a function that returns void, and on failure it leaves
// only this function, not the test that called it.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(cFileDialog, FilterTextBecomesQtFilters) {
    cFileDialog dialog;
    // The filter alternates between a label and its patterns. In the first row the bracketed part
    // of the label is replaced by the patterns, semicolons become spaces and the pairs are joined
    // by two semicolons. In the last row the label is itself a pattern, so only the patterns
    // remain.
    const std::pair<const char*, const char*> cases[] = {
        {"Audio files (*mp3;*ogg;)|*mp3;*ogg|Lists|*.m3u", "Audio files (*mp3 *ogg);;Lists (*.m3u)"},
        {"Lyrics files (*.lrs)|*.lrs", "Lyrics files (*.lrs)"},
        {"Playlist files (*.pls,*.m3u)|*.m3u;*.pls", "Playlist files (*.m3u *.pls)"},
        {"Karaoke files (*.mp3; *.kar)|*.mp3;*.kar;", "Karaoke files (*.mp3 *.kar)"},
        {"*.LRC;|*.lrc;", "*.lrc"},
    };
    for (const auto& [filter, qt] : cases) {
        dialog.Filter = QString::fromLatin1(filter);
        EXPECT_EQ(dialog.QtFilter(), QString::fromLatin1(qt)) << filter;
    }
    // This splits into Songs, all and *.mp3. The first two form a pair, and the third has no
    // partner and is dropped.
    dialog.Filter = QStringLiteral("Songs: all|*.mp3");
    EXPECT_EQ(dialog.QtFilter(), QStringLiteral("Songs (all)")) << "a colon ends a part as \"|\" does";
}

TEST(cFileDialog, MultipleSelectionComesAsFolderAndNamesEachEndedByNul) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    const QString b = dir.filePath(QStringLiteral("b.mp3"));
    Touch(a);
    Touch(b);
    RecordingDialogs dialogs;
    // Declared after the recorder, so it is destroyed first and the recorder outlives its use.
    ScopedDialogs scope(dialogs);
    cFileDialog dialog;
    dialog.flags = cFileDialog::AllowMultiSelect;
    dialogs.fileAnswers.push_back({a});
    dialog.ShowOpen();
    // A single file comes back as one full path ended by NUL, not as folder and name.
    EXPECT_EQ(dialog.Filename, a + QChar(0));
    EXPECT_EQ(QDir::currentPath(), dir.path()) << "the dialog leaves the process in the files' folder";
    EXPECT_EQ(dialog.ChosenFiles(), QStringList{a});

    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    // The missing file stays in the raw Filename and is left out only by ChosenFiles.
    dialogs.fileAnswers.push_back({a, gone, b});
    dialog.ShowOpen();
    EXPECT_EQ(dialog.Filename, dir.path() + QChar(0) + "a.mp3" + QChar(0) + "gone.mp3" + QChar(0) + "b.mp3" + QChar(0));
    EXPECT_EQ(dialog.ChosenFiles(), QStringList({a, b})) << "of several files, missing ones are dropped";
}

TEST(cFileDialog, CancelsLeaveTheResultAndMayFail) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    cFileDialog dialog;
    dialog.Filename = QStringLiteral("preset.m3u");
    // Nothing is queued, so this is a cancel. CancelError has not been set yet, so the call
    // returns quietly.
    dialog.ShowOpen();
    EXPECT_EQ(dialog.Filename, QStringLiteral("preset.m3u"));
    dialog.RGBColor = 0x123456;
    dialog.ShowColor();
    // The cancelled colour dialog turns CancelError on by itself, and it stays on. That is why the
    // ShowSave below throws while the ShowOpen above did not.
    EXPECT_TRUE(dialog.CancelError);
    EXPECT_EQ(dialog.RGBColor, 0x123456);
    try {
        dialog.ShowSave();
        FAIL() << "a cancel with CancelError set fails";
    } catch (const NumberedError& error) {
        EXPECT_EQ(error.number(), cFileDialog::CancelErrorNumber);
    }
    dialogs.colourAnswers.push_back(QColor(1, 2, 3));
    dialog.ShowColor();
    // Red is in the lowest byte: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(dialog.RGBColor, 1 + 2 * 256 + 3 * 65536);
}

// The open dialog offers the preset name in the initial folder, as the save dialog does.
TEST(cFileDialog, OpenStartsOnThePresetName) {
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    cFileDialog dialog;
    dialog.InitDir = QStringLiteral("/music");
    dialog.Filename = QStringLiteral("song.mp3");
    // Single and multiple selection must both start on the preset name.
    for (const qint32 flags : {0, int(cFileDialog::AllowMultiSelect)}) {
        dialog.flags = flags;
        dialog.ShowOpen();
        // The start path is the part of the recorded text before the first bar.
        EXPECT_EQ(dialogs.calls.back().text.section(u'|', 0, 0), QStringLiteral("/music/song.mp3"))
            << flags;
    }
    dialog.Filename.clear();
    dialog.ShowOpen();
    EXPECT_EQ(dialogs.calls.back().text.section(u'|', 0, 0), QStringLiteral("/music"));
}

// The chosen size comes back in whole points, cut; the character set the dialog was opened with
// stays while the chosen font writes it, otherwise the font's own comes back.
TEST(cFileDialog, FontComesBackInWholePointsWithItsCharacterSet) {
    const QString family = QStringLiteral("DejaVu Sans");
    // The expected character sets depend on what this font can write, so the test is skipped where
    // it is not installed.
    if (!QFontDatabase::families().contains(family)) GTEST_SKIP() << "no " << family.toStdString();
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    struct Case {
        double points;
        qint32 opened;
        qint16 size;
        qint32 charset;
    };
    // Rounding would turn 10.5 into 11 and 9.9 into 10. The last row is the one whose character
    // set is replaced, 128 by 0.
    for (const Case c : {Case{10.5, 238, 10, 238}, Case{12.0, 0, 12, 0}, Case{9.9, 204, 9, 204},
                         Case{14.0, 128, 14, 0}}) {
        cFileDialog dialog;
        dialog.FontName = family;
        dialog.FontSize = 8;
        dialog.FontCharset = c.opened;
        QFont chosen(family);
        chosen.setPointSizeF(c.points);
        chosen.setBold(true);
        dialogs.fontAnswers.push_back(chosen);
        dialog.ShowFont();
        EXPECT_EQ(dialog.FontSize, c.size) << c.points;
        EXPECT_EQ(dialog.FontCharset, c.charset) << c.opened;
        EXPECT_TRUE(dialog.FontBold);
        EXPECT_FALSE(dialog.CancelError);
    }
    // Each font answer was used by its own row, so this dialog is cancelled and must keep its
    // presets.
    cFileDialog cancelled;
    cancelled.FontSize = 11;
    cancelled.FontCharset = 238;
    cancelled.ShowFont();
    EXPECT_TRUE(cancelled.CancelError);
    EXPECT_EQ(cancelled.FontSize, 11);
    EXPECT_EQ(cancelled.FontCharset, 238);
}

TEST(FolderPicker, AMissingFolderIsCreatedOnYes) {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    const QString deep = dir.filePath(QStringLiteral("one/two/three"));
    // Typed, declined; typed again, made; then confirmed in the browser that stayed open.
    dialogs.fileAnswers.push_back({deep});
    dialogs.messageAnswers.push_back(MessageAnswer::No);
    dialogs.fileAnswers.push_back({deep});
    dialogs.messageAnswers.push_back(MessageAnswer::Yes);
    dialogs.fileAnswers.push_back({deep});
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Folder")), deep);
    EXPECT_TRUE(QDir(deep).exists());
    // The third pick raises no question because the folder exists by then.
    ASSERT_EQ(dialogs.messageCount(), 2) << "No keeps the browser open";
    // Entry 0 is the first folder pick, so the question is entry 1.
    EXPECT_EQ(dialogs.calls[1].text, QStringLiteral("The Path You Typed Does Not Exist!\r\nWould you like to create it?"));

    dialogs.calls.clear();
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Folder")), QString()) << "cancelled";

    // Not const, because CreateFolderPath changes its argument: the closing slash is added even
    // when it fails. A plain file stands where a folder is needed, so the path cannot be made.
    QString blocked = dir.filePath(QStringLiteral("file/below"));
    Touch(dir.filePath(QStringLiteral("file")));
    EXPECT_FALSE(CreateFolderPath(blocked));
    EXPECT_EQ(blocked, dir.filePath(QStringLiteral("file/below/")));
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Could not Create Destination Folder."));
}

} // namespace
} // namespace canterel
