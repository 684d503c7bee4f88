#include "core/cFileDialog.h"

#include "core/ErrorReport.h"
#include "core/FolderPicker.h"
#include "core/RecordingDialogs.h"
#include "core/ThemeClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(cFileDialog, FilterTextBecomesQtFilters) {
    cFileDialog dialog;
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
    ScopedDialogs scope(dialogs);
    cFileDialog dialog;
    dialog.flags = cFileDialog::AllowMultiSelect;
    dialogs.fileAnswers.push_back({a});
    dialog.ShowOpen();
    EXPECT_EQ(dialog.Filename, a + QChar(0));
    EXPECT_EQ(QDir::currentPath(), dir.path()) << "the dialog leaves the process in the files' folder";
    EXPECT_EQ(dialog.ChosenFiles(), QStringList{a});

    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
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
    dialog.ShowOpen();
    EXPECT_EQ(dialog.Filename, QStringLiteral("preset.m3u"));
    dialog.RGBColor = 0x123456;
    dialog.ShowColor();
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
    EXPECT_EQ(dialog.RGBColor, 1 + 2 * 256 + 3 * 65536);
}

TEST(FolderPicker, AMissingFolderIsCreatedOnYes) {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    const QString deep = dir.filePath(QStringLiteral("one/two/three"));
    dialogs.fileAnswers.push_back({deep});
    dialogs.messageAnswers.push_back(MessageAnswer::No);
    dialogs.fileAnswers.push_back({deep});
    dialogs.messageAnswers.push_back(MessageAnswer::Yes);
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Folder")), deep);
    EXPECT_TRUE(QDir(deep).exists());
    ASSERT_EQ(dialogs.messageCount(), 2) << "No shows the browser again";
    EXPECT_EQ(dialogs.calls[1].text, QStringLiteral("The Path You Typed Does Not Exist!\r\nWould you like to create it?"));

    dialogs.calls.clear();
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Folder")), QString()) << "cancelled";

    QString blocked = dir.filePath(QStringLiteral("file/below"));
    Touch(dir.filePath(QStringLiteral("file")));
    EXPECT_FALSE(CreateFolderPath(blocked));
    EXPECT_EQ(blocked, dir.filePath(QStringLiteral("file/below/")));
    EXPECT_EQ(dialogs.calls.back().text, QStringLiteral("Could not Create Destination Folder."));
}

} // namespace
} // namespace canterel
