/*
 * Makes one chosen call of WalkTurnHold wait on a named pipe, counting the calls in a static.
 */
#include "player/WalkTurnHold.h"

#include "core/EndAsked.h"
#include "platform/shell/PipeHold.h"

#include <QByteArray>
#include <QtGlobal>

namespace canterel {

void WalkTurnHold() {
    static const QByteArray holdPipe = qgetenv("CANTEREL_HOLD_WALK");
    static const qint64 holdAt = qEnvironmentVariableIntValue("CANTEREL_HOLD_WALK_AT");
    static qint64 turns = 0;
    // With holdAt 2 the third call waits; without a pipe name nothing is counted.
    if (holdPipe.isEmpty() || turns++ != holdAt) return;
    platform::HoldOnPipe(holdPipe, [] {
        LetEventsRun();
        return EndAsked();
    });
}

} // namespace canterel
