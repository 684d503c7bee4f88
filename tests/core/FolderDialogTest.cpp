// The folder dialog the user sees, driven offscreen as a user would: a typed folder that does
// not exist reaches the caller instead of Qt's own refusal.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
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
}

// Presses Choose, as the user does; it must not be greyed.
void Choose(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* choose = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(choose->isEnabled()) << "Choose is grey for " << dialog.selectedFiles().value(0).toStdString();
    choose->click();
}

TEST(FolderDialog, ATypedMissingFolderGoesToTheCallerWhoMayKeepTheDialogOpen) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new/deeper"));
    QStringList asked;
    bool stayedOpen = false;
    QTimer timer;
    DriveFolderDialog({[&](QFileDialog& dialog) { Type(dialog, missing); },
                       [&](QFileDialog& dialog) { Choose(dialog); },
                       [&](QFileDialog& dialog) {
                           stayedOpen = dialog.isVisible();
                           Type(dialog, missing);
                       },
                       [&](QFileDialog& dialog) { Choose(dialog); }},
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
    DriveFolderDialog({[&](QFileDialog& dialog) { Type(dialog, other); },
                       [&](QFileDialog& dialog) { Choose(dialog); }},
                      again);
    EXPECT_EQ(dialogs.folderName(nullptr, QStringLiteral("Folder"), dir.path(),
                                 [](const QString&) { return false; }),
              QString());
}

} // namespace
} // namespace canterel
