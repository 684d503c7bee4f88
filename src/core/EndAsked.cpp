#include "core/EndAsked.h"

#include "platform/shell/EndSignals.h"

#include <QCoreApplication>
#include <utility>

namespace canterel {

namespace {

int midway = 0;          // work that lets events run, under way on the window's thread
bool signalled = false;  // an end signal was taken
bool hostAsked = false;  // the host's end waits for that work
std::function<void()> waitingEnd;
bool endPosted = false;

// The end waiting runs from the event loop, after the work's caller has returned too; work begun
// meanwhile (it stops at its first turn) puts it off again.
void postWaitingEnd() {
    if (endPosted || !waitingEnd || !QCoreApplication::instance()) return;
    endPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            endPosted = false;
            if (midway > 0 || !waitingEnd) return; // posted again once it has returned
            std::exchange(waitingEnd, {})();
        },
        Qt::QueuedConnection);
}

} // namespace

bool EndSignalled() {
    // The signal's own word comes first: the start may hold the event loop that passes it on.
    return signalled || platform::EndSignalCame();
}

bool EndAsked() {
    return hostAsked || EndSignalled();
}

void AskEndBySignal() {
    signalled = true;
}

void ForgetEndAsked() {
    signalled = false;
    hostAsked = false;
    waitingEnd = {};
}

EventsMidway::EventsMidway() {
    ++midway;
}

EventsMidway::~EventsMidway() {
    if (--midway == 0) postWaitingEnd();
}

bool EventsMidway::Running() {
    return midway > 0;
}

void LetEventsRun() {
    const EventsMidway pass;
    QCoreApplication::processEvents();
}

void AskEndOnceReturned(std::function<void()> end) {
    hostAsked = true;
    waitingEnd = std::move(end);
    if (midway == 0) postWaitingEnd();
}

} // namespace canterel
