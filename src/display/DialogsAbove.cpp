#include "display/DialogsAbove.h"

#include "display/FullScreen.h"
#include "ui/WindowZOrder.h"

#include <QApplication>
#include <QDialog>
#include <algorithm>
#include <vector>

namespace canterel {

namespace {

// Marks a dialog that was kept on top for full screen, not on its own account.
constexpr const char* KeptForFullScreen = "canterelKeptForFullScreen";

// The open dialogs in the order they are lifted: the unowned ones, then those owned by another
// window, then a modal one, so that what waits for an answer ends on top.
std::vector<QDialog*> openDialogs() {
    std::vector<QDialog*> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialogs.push_back(dialog);
    const auto rank = [](const QDialog* dialog) {
        if (dialog->isModal() || dialog->windowModality() != Qt::NonModal) return 2;
        return dialog->parentWidget() ? 1 : 0;
    };
    std::stable_sort(dialogs.begin(), dialogs.end(),
                     [&](const QDialog* a, const QDialog* b) { return rank(a) < rank(b); });
    return dialogs;
}

} // namespace

void KeepAboveFullScreen(QWidget& dialog) {
    if (!FullScreen || dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    SetWindowZOrder(&dialog, true);
    dialog.setProperty(KeptForFullScreen, true);
}

void LiftDialogsAboveKaraoke() {
    const std::vector<QDialog*> dialogs = openDialogs();
    for (QDialog* dialog : dialogs) {
        KeepAboveFullScreen(*dialog);
        dialog->raise();
    }
    // A window manager may hold a focused window that covers the screen above every window kept
    // on top (openbox does): over the full screen, the dialog in use keeps the focus.
    if (!FullScreen || dialogs.empty()) return;
    QWidget* active = QApplication::activeWindow();
    const bool dialogActive = std::find(dialogs.begin(), dialogs.end(), active) != dialogs.end();
    (dialogActive ? active : dialogs.back())->activateWindow();
}

void DropDialogsKeptForFullScreen() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->property(KeptForFullScreen).toBool()) continue;
        window->setProperty(KeptForFullScreen, QVariant());
        SetWindowZOrder(window, false);
    }
}

} // namespace canterel
