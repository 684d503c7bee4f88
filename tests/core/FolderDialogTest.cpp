// The folder dialog the user sees, driven offscreen as a user would: a typed folder that does
// not exist reaches the caller instead of Qt's own refusal.
#include "core/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace canterel {
namespace {

// Each step runs once the dialog is up, on the dialog, in turn; past the last, it is cancelled.
void DriveFolderDialog(std::vector<std::function<void(QFileDialog&)>> steps, QTimer& timer) {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [steps = std::move(steps), next = size_t(0)]() mutable {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (next < steps.size())
            steps[next++](*dialog);
        else
            dialog->reject();
    });
    timer.start();
}

void Type(QFileDialog& dialog, const QString& path) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(path);
    QMetaObject::invokeMethod(&dialog, "accept"); // as the Choose button does
}

TEST(FolderDialog, ATypedMissingFolderGoesToTheCallerWhoMayKeepTheDialogOpen) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new/deeper"));
    QStringList asked;
    bool stayedOpen = false;
    QTimer timer;
    DriveFolderDialog({[&](QFileDialog& dialog) { Type(dialog, missing); },
                       [&](QFileDialog& dialog) {
                           stayedOpen = dialog.isVisible();
                           Type(dialog, missing);
                       }},
                      timer);
    QtDialogs dialogs;
    const QString chosen = dialogs.folderName(nullptr, QStringLiteral("Folder"), dir.path(),
                                              [&](const QString& typed) {
                                                  asked << typed;
                                                  return QDir().mkpath(typed);
                                              });
    EXPECT_EQ(asked, QStringList{missing});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chosen, missing) << "the folder made was then confirmed";

    timer.stop();

    // Refused by the caller, the dialog closes without a folder.
    const QString other = dir.filePath(QStringLiteral("other"));
    QTimer again;
    DriveFolderDialog({[&](QFileDialog& dialog) { Type(dialog, other); }}, again);
    EXPECT_EQ(dialogs.folderName(nullptr, QStringLiteral("Folder"), dir.path(),
                                 [](const QString&) { return false; }),
              QString());
}

} // namespace
} // namespace canterel
