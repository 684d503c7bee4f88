#include "platform/shell/EndSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace canterel::platform {
namespace {

using Handler = void (*)(int);

Handler handlerOf(int signal) {
    struct sigaction now{};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// The handler only writes to the pair: the request arrives when the event loop runs, once per
// watcher, and the handlers in place before come back after.
TEST(EndSignals, TheFirstSignalReachesTheEventLoop) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const Handler before = handlerOf(signal);
        {
            EndSignals watcher;
            ASSERT_TRUE(watcher.Watching());
            QSignalSpy asked(&watcher, &EndSignals::endRequested);
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_EQ(asked.count(), 0) << "nothing runs inside the handler";
            const QDeadlineTimer deadline(5000);
            while (asked.isEmpty() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_EQ(asked.count(), 1);
            EXPECT_EQ(asked.at(0).at(0).toInt(), signal);
        }
        EXPECT_EQ(handlerOf(signal), before);
    }
}

// A signal that comes before the program can take it (held back from the start of main) waits
// for the watcher, and reaches the event loop once the watcher is made.
TEST(EndSignals, ASignalThatComesBeforeTheWatcherWaitsForIt) {
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    HoldEndSignals();
    ASSERT_EQ(::raise(SIGTERM), 0);
    {
        EndSignals watcher;
        ASSERT_TRUE(watcher.Watching());
        QSignalSpy asked(&watcher, &EndSignals::endRequested);
        const QDeadlineTimer deadline(5000);
        while (asked.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.at(0).at(0).toInt(), SIGTERM);
    }
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, &before, nullptr), 0);
}

// While the orderly end runs (the event loop has not taken the first request, or is busy with
// it), a second signal ends the process as if no handler were there.
TEST(EndSignals, ASecondSignalEndsTheProcessAtOnce) {
    for (const auto& [first, second] : {std::pair{SIGTERM, SIGTERM}, std::pair{SIGHUP, SIGINT}}) {
        SCOPED_TRACE(first);
        EndSignals watcher;
        ASSERT_TRUE(watcher.Watching());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::raise(first);
            ::raise(second);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), second);
    }
}

} // namespace
} // namespace canterel::platform
