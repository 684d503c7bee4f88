#include "platform/shell/ProcessRunner.h"

#include <QProcess>

namespace canterel::platform {

ProcessResult RunProcess(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds timeLimit) {
    ProcessResult result;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(static_cast<int>(timeLimit.count()))) return result;
    result.started = true;
    if (!process.waitForFinished(static_cast<int>(timeLimit.count()))) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(-1);
        return result;
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    if (!result.crashed) result.exitCode = process.exitCode();
    return result;
}

} // namespace canterel::platform
