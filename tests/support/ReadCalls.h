#pragma once

#include <QByteArray>
#include <QFile>

namespace canterel::test {

// The read system calls counted in the kernel's file `io` (reading the count itself takes a few).
inline qint64 ReadCallsIn(const QString& io) {
    QFile file(io);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("syscr:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The read system calls this process made so far, every thread's.
inline qint64 ReadCalls() {
    return ReadCallsIn(QStringLiteral("/proc/self/io"));
}

// The read system calls the calling thread made so far.
inline qint64 ThreadReadCalls() {
    return ReadCallsIn(QStringLiteral("/proc/thread-self/io"));
}

} // namespace canterel::test
