/*
 * Passes the variable's value and the end-signal check to the pipe hold, which does the waiting.
 */
#include "HoldBeforeWindows.h"

#include "platform/shell/EndSignals.h"
#include "platform/shell/PipeHold.h"

#include <QByteArray>
#include <QtGlobal>

namespace canterel {

void HoldBeforeWindowsForTests() {
    platform::HoldOnPipe(qgetenv("CANTEREL_HOLD_BEFORE_WINDOWS"), platform::EndSignalCame);
}

} // namespace canterel
