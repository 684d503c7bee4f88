#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace canterel::test {

// How a window's thread answered the window manager's pings.
struct PingAnswers {
    int sent = 0;
    int answered = 0;
    qint64 longestMs = 0;     // the longest wait for an answer
    qint64 longestWorkMs = 0; // the longest the process's main thread ran while an answer waited:
                              // the wait less what other programs took of the processor
};

// Pings the window `id` (a decimal X window id) of the process `pid` on the X server `display`
// (":N") as the window manager does (_NET_WM_PING, which the toolkit answers from the window's
// thread), one ping after another `everyMs` apart, until `done` holds (asked between pings) or a
// ping waits `limitMs` unanswered.
PingAnswers PingUntil(const QString& display, const QString& id, qint64 pid,
                      const std::function<bool()>& done, int everyMs = 20, int limitMs = 60000);

} // namespace canterel::test
