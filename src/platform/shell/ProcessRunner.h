#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

namespace canterel::platform {

// How an outside program ended.
struct ProcessResult {
    bool started = false;  // false: the program could not be started at all
    bool timedOut = false; // the time limit passed and the program was killed
    bool endAsked = false; // an end signal came to the program meanwhile, and it was killed
    bool crashed = false;  // the program ended on a signal
    int exitCode = -1;     // the program's exit code when it ended normally
};

// Starts `program` with `arguments` (no shell, so nothing in them is interpreted), with the
// caller's environment and current folder and no input or visible output, and waits at most
// `timeLimit` for it to end. A program still running then is killed, and so is one running when
// an end signal comes (EndSignalCame): the caller is to be gone at once, not after the program.
// After an end signal nothing is started.
ProcessResult RunProcess(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds timeLimit);

} // namespace canterel::platform
