#include "platform/shell/EndSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace canterel::platform {

namespace {

constexpr std::array<int, 3> Watched = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler only: async-signal-safe state.
volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t endAsked = 0;
std::array<struct sigaction, Watched.size()> previous{};

void onEndSignal(int signal) {
    if (endAsked) {
        // The orderly end is under way or stuck: this one ends the process now.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    endAsked = 1;
    const int saved = errno;
    const char number = static_cast<char>(signal);
    if (writeEnd >= 0) {
        // Never a SIGPIPE, whatever the process does with it: the pair's other end may be closing.
        const ssize_t written = ::send(writeEnd, &number, 1, MSG_NOSIGNAL);
        static_cast<void>(written); // a full pair already holds a request
    }
    errno = saved;
}

sigset_t watchedSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Watched)
        sigaddset(&set, signal);
    return set;
}

// A signal held back meanwhile is taken now: by the handler, or as if none were there.
void takeEndSignals() {
    const sigset_t set = watchedSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace

bool EndSignalCame() {
    return endAsked != 0;
}

void HoldEndSignals() {
    const sigset_t set = watchedSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) {
        takeEndSignals();
        return;
    }
    endAsked = 0;
    writeEnd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    struct sigaction action{};
    action.sa_handler = &onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &action, &previous[i]);
    takeEndSignals();
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    for (size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &previous[i], nullptr);
    writeEnd = -1;
    endAsked = 0;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void EndSignals::readSignals() {
    char numbers[16];
    ssize_t got = 0;
    while ((got = ::read(fds_[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < got; ++i)
            emit endRequested(numbers[i]);
}

} // namespace canterel::platform
