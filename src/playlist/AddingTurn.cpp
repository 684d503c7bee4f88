/*
 * Lets waiting events run on each call and, when the environment names a pipe, holds on it at one
 * numbered call.
 */
#include "playlist/AddingTurn.h"

#include "core/EndAsked.h"
#include "platform/shell/PipeHold.h"

#include <QByteArray>
#include <QCoreApplication>

namespace canterel {

void AddingTurn() {
    static const QByteArray holdPipe = qgetenv("CANTEREL_HOLD_ADD");
    static const qint64 holdAt = qEnvironmentVariableIntValue("CANTEREL_HOLD_ADD_AT");
    static qint64 turns = 0;
    LetEventsRun();
    // Turns are counted only while a pipe is named.
    if (holdPipe.isEmpty() || turns++ != holdAt) return;
    platform::HoldOnPipe(holdPipe, [] {
        LetEventsRun();
        return EndAsked();
    });
}

} // namespace canterel
