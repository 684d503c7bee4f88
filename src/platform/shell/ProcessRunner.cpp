#include "platform/shell/ProcessRunner.h"

#include "platform/shell/EndSignals.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>

namespace canterel::platform {

namespace {

// How often the wait looks for an end signal: well within the second the end may take.
constexpr int EndCheckMs = 50;

// Waits for the program to end, by the deadline and until an end signal; false when it still
// runs.
bool waitForEnd(QProcess& process, const QDeadlineTimer& deadline) {
    while (!EndSignalCame() && !deadline.hasExpired()) {
        const int slice = static_cast<int>(std::min<qint64>(deadline.remainingTime(), EndCheckMs));
        if (process.waitForFinished(slice) || process.state() == QProcess::NotRunning) return true;
    }
    return false;
}

} // namespace

ProcessResult RunProcess(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds timeLimit) {
    ProcessResult result;
    if (EndSignalCame()) {
        result.endAsked = true;
        return result;
    }
    const QDeadlineTimer deadline(timeLimit);
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(static_cast<int>(timeLimit.count()))) return result;
    result.started = true;
    if (!waitForEnd(process, deadline)) {
        result.endAsked = EndSignalCame();
        result.timedOut = !result.endAsked;
        process.kill();
        process.waitForFinished(-1);
        return result;
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    if (!result.crashed) result.exitCode = process.exitCode();
    return result;
}

} // namespace canterel::platform
