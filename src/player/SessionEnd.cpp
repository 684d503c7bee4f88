#include "player/SessionEnd.h"

#include "controls/MidiEq.h"
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/PrintingDialogs.h"
#include "core/Registry.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/PlayerShutdown.h"
#include "playlist/UserList.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace canterel {

namespace {

// How long the end waits for boxes that were open to give their event loops back.
constexpr std::chrono::milliseconds UnwindLimit(1000);
constexpr int RetryMs = 10;

void closeModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

// The orderly end runs from the program's own event loop, not from inside a box's: the windows
// it unloads may be the owners of that box.
void endWhenUnwound(const QDeadlineTimer& deadline) {
    if (!isLoaded<Player>() || AppClosing) return;
    if (QThread::currentThread()->loopLevel() > 1 && !deadline.hasExpired()) {
        closeModalWindows();
        QTimer::singleShot(RetryMs, qApp, [deadline] { endWhenUnwound(deadline); });
        return;
    }
    PrintingDialogs printed;
    const ScopedDialogs scope(printed);
    form<Player>().CloseApp();
}

} // namespace

void EndOnSignal() {
    if (!isLoaded<Player>()) {
        QCoreApplication::quit();
        return;
    }
    closeModalWindows();
    endWhenUnwound(QDeadlineTimer(UnwindLimit));
}

void SaveSession() {
    if (!isLoaded<Player>() || AppClosing) return;
    PrintingDialogs printed;
    const ScopedDialogs scope(printed);
    ErrorReport report(QStringLiteral("Player->SaveSession"));
    report.step(10, [] {
        SetRegValue(ProgramKey, PlayerPositionValue, PlayerPositionText(form<Player>()));
    });
    report.step(20, [] {
        if (isLoaded<UserList>()) form<UserList>().SaveState();
    });
    report.step(30, [] {
        if (isLoaded<Lyric>()) form<Lyric>().savePosition();
        if (isLoaded<MidiEq>()) form<MidiEq>().SaveWindowPosition();
        if (isLoaded<Editor>()) form<Editor>().SavePosition();
    });
    report.step(40, [] {
        if (!Theme) return;
        Theme->SetKaraokeWindow(isLoaded<Lyric>());
        const QString error = Theme->SaveNow();
        if (!error.isEmpty())
            std::fputs(qPrintable(QStringLiteral("canterel: the settings were not saved: ") + error +
                                  u'\n'),
                       stderr);
    });
}

} // namespace canterel
