#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace canterel::test {

// Serves this thread's events until `done` holds or `limitMs` passes; whether it held. The
// default limit is far above what anything awaited takes, so that a busy machine fails no test.
template <typename Done> bool WaitFor(Done done, int limitMs = 60'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace canterel::test
