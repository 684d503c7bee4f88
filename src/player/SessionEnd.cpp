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

#include "platform/shell/EndSignals.h"
#include "platform/shell/ProcessTempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace canterel {

namespace {

bool endAsked = false;

void closeModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

// Run by exit before the destructors of the objects made during the start.
void endAtForeignExit(int status, void*) {
    if (!isLoaded<Player>() || AppClosing) return; // the program's own end
    // The windows are the main thread's; another thread's exit saves nothing.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) SaveSession();
    std::fflush(nullptr);
    QDir(platform::ProcessTempFolder()).removeRecursively();
    std::_Exit(status);
}

} // namespace

bool EndAsked() {
    // The signal's own word comes first: the start may hold the event loop that passes it on.
    return endAsked || platform::EndSignalCame();
}

void ResetEndAsked() {
    endAsked = false;
}

void EndOnSignal() {
    endAsked = true;
    closeModalWindows();
    // Once the program's own loop runs, every loop returns (a menu's too); before it, quitting
    // does nothing, and the start returns by itself.
    QCoreApplication::quit();
}

void EndOnceUnwound() {
    if (!EndAsked() || !isLoaded<Player>() || AppClosing) return;
    form<Player>().CloseApp();
    // The player is unloaded last, once its caller has returned: this one has.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void KeepSessionAtForeignExit() {
    ::on_exit(&endAtForeignExit, nullptr);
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
