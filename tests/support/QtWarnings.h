/*
 * Swaps in a Qt message handler that tallies messages without printing them, and puts the former
 * handler back at the end.
 */
#pragma once

#include <QtGlobal>

namespace canterel::test {

// Counts the warnings Qt gives while it lives.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::count); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    // Static because the handler has no object; a new instance does not zero it.
    static inline int given = 0;

private:
    static void count(QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type != QtDebugMsg && type != QtInfoMsg) ++given;
    }
    QtMessageHandler previous_;
};

} // namespace canterel::test
