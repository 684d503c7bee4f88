#include "platform/shell/ProcessRunner.h"

#include "platform/shell/EndSignals.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace canterel::platform {
namespace {

using namespace std::chrono_literals;

// A program that tells its process number, then sleeps far past the test.
QStringList sleeperTelling(const QString& pidFile) {
    return {QStringLiteral("-c"),
            QStringLiteral("echo $$ > '%1.part' && mv '%1.part' '%1' && exec sleep 600").arg(pidFile)};
}

qint64 pidIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// An end signal, before the program or while it runs: no program is left running and the wait
// ends at once, not at the time limit, which the result tells apart.
TEST(RunProcess, AnEndSignalEndsTheWaitAndTheProgram) {
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "while the program runs" : "before the program");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        EndSignals watcher;
        ASSERT_TRUE(watcher.Watching());
        if (!whileRunning) {
            ASSERT_EQ(::raise(SIGTERM), 0);
        }
        // Sent once the program is known to run.
        std::atomic<bool> returned = false;
        std::thread sender([&] {
            if (!whileRunning) return;
            while (!QFile::exists(pidFile) && !returned)
                std::this_thread::sleep_for(5ms);
            if (!returned) ::kill(::getpid(), SIGTERM);
        });
        const ProcessResult result =
            RunProcess(QStringLiteral("sh"), sleeperTelling(pidFile), std::chrono::milliseconds(30s));
        returned = true;
        sender.join();
        EXPECT_TRUE(result.endAsked);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.started, whileRunning);
        if (whileRunning) {
            const qint64 pid = pidIn(pidFile);
            ASSERT_GT(pid, 0);
            EXPECT_EQ(::kill(pid_t(pid), 0), -1) << "the program still runs";
            EXPECT_EQ(errno, ESRCH);
        } else {
            EXPECT_FALSE(QFile::exists(pidFile)) << "a program was started after the end signal";
        }
    }
}

} // namespace
} // namespace canterel::platform
