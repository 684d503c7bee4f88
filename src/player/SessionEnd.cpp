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

#include "platform/registry/RegistryStore.h"
#include "platform/shell/EndSignals.h"
#include "platform/shell/ProcessTempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace canterel {

namespace {

bool programLoopRuns = false;

void closeModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

// A box whose caller chose to show it before the end signal came, and that shows after it, is
// closed as soon as its loop runs.
class LateBoxes final : public QObject {
public:
    explicit LateBoxes(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && dialog->isModal())
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }
};

QPointer<LateBoxes> lateBoxes;

void closeLateBoxes() {
    if (lateBoxes || !QCoreApplication::instance()) return;
    lateBoxes = new LateBoxes(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(lateBoxes);
}

// Run by exit before the destructors of the objects made before it was registered.
void endAtForeignExit(int status, void*) {
    if (!isLoaded<Player>() || AppClosing) return; // the program's own end
    // The windows are the main thread's; another thread's exit saves nothing.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) SaveSession();
    std::fflush(nullptr);
    QDir(platform::ProcessTempFolder()).removeRecursively();
    std::_Exit(status);
}

} // namespace

void ResetEndAsked() {
    ForgetEndAsked();
    delete lateBoxes.data();
}

void EndOnSignal() {
    AskEndBySignal();
    closeModalWindows();
    closeLateBoxes();
    // Once the program's loop runs, every loop returns, a menu's too, and one begun from now on
    // returns at once. Not quit(): it closes every window first, and the player's close would
    // end the program under the box's caller. Before the loop, the start returns by itself.
    if (programLoopRuns) QCoreApplication::exit(0);
}

void RunProgramLoop() {
    programLoopRuns = true;
    QApplication::exec();
    programLoopRuns = false;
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
    // The places and the settings go to the settings file in one write, as at the close: a file
    // grown large would otherwise hold a log-out for a second a value.
    platform::RegistryBatch settings;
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
    report.step(40, [&settings] {
        QString error;
        if (Theme) {
            Theme->SetKaraokeWindow(isLoaded<Lyric>());
            error = Theme->SaveNow();
        }
        const QString written = settings.Commit();
        if (error.isEmpty()) error = written;
        if (!error.isEmpty())
            std::fputs(qPrintable(QStringLiteral("canterel: the settings were not saved: ") + error +
                                  u'\n'),
                       stderr);
    });
}

} // namespace canterel
