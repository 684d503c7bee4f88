#pragma once

#include "core/Dialogs.h"
#include "core/EndAsked.h"
#include "core/PrintingDialogs.h"
#include "ui/QtDialogs.h"

// The end of a desktop session, as the program meets it: a signal that asks it to end
// (SIGTERM from a log-out, a shutdown or kill; SIGINT; SIGHUP) and the session manager's request
// to save.
namespace canterel {

// No end asked, as at start.
void ResetEndAsked();

// The end signal, from whatever event loop took it: boxes open at the time are closed, and so is
// one shown later (its caller chose to show it before the signal came), and every event loop
// returns, the program's own and the boxes' alike, so that the end runs once nothing of the
// program is left on the stack (EndOnceUnwound); nothing of the end runs under a box. The windows
// it unloads may be the owners of a box, and the code under a box goes on with what the box's
// caller holds.
void EndOnSignal();

// The program's own event loop, until the player is gone or an end signal comes.
void RunProgramLoop();

// From main, once the start has returned or its event loop has: after an end signal, the
// program ends as its close button does (Player::CloseApp), what the end has to say going to the
// standard error; so it does after an end the host asked while the start's work let events run.
// Nothing when the player is gone already.
void EndOnceUnwound();

// From here on, a library that ends the process while the program runs (exit, as Qt does when
// the X server goes away at the end of an X session) ends it at once with its status: what the
// close button saves (the settings, the saved playlist, the windows' places) is saved first, and
// no object of static lifetime is destroyed under the threads that still run or under the
// settings, whose own end writes them through other such objects. Called once, when the
// player has loaded and before the start's boxes can wait; the program's own end goes on as ever.
void KeepSessionAtForeignExit();

// The session manager's save request: the settings, the saved playlist and the windows' places
// are written as at the end; the program goes on.
void SaveSession();

// The dialogs of the program's life: Qt's own until an end signal comes; from then on a message
// is printed on the standard error and answered at once, and every other dialog is cancelled,
// so that the end never waits for a click.
class SessionDialogs final : public Dialogs {
public:
    MessageAnswer messageBox(QWidget* parent, const QString& title, const QString& text,
                             MessageIcon icon, MessageButtons buttons) override {
        return current().messageBox(parent, title, text, icon, buttons);
    }
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override {
        return current().openFileName(parent, title, folder, filter);
    }
    QStringList openFileNames(QWidget* parent, const QString& title, const QString& folder,
                              const QString& filter) override {
        return current().openFileNames(parent, title, folder, filter);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& path,
                         const QString& filter) override {
        return current().saveFileName(parent, title, path, filter);
    }
    QString folderName(QWidget* parent, const QString& title, const QString& folder,
                       const MissingFolder& missing) override {
        return current().folderName(parent, title, folder, missing);
    }
    std::optional<QColor> colour(QWidget* parent, const QColor& initial) override {
        return current().colour(parent, initial);
    }
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override {
        return current().font(parent, initial);
    }

private:
    Dialogs& current() {
        if (EndSignalled()) return printed_;
        return shown_;
    }

    QtDialogs shown_;
    PrintingDialogs printed_;
};

} // namespace canterel
