#pragma once

#include <QByteArray>
#include <QFile>

namespace canterel::test {

// A count of the kernel's file `io` ("syscr" the read system calls, "rchar" the bytes they
// brought in; reading the count itself takes a few); -1 when it cannot be read.
inline qint64 IoCountIn(const QString& io, const QByteArray& name) {
    QFile file(io);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().toLongLong();
    return -1;
}

// The read system calls counted in the kernel's file `io`.
inline qint64 ReadCallsIn(const QString& io) {
    return IoCountIn(io, "syscr");
}

// The read system calls this process made so far, every thread's.
inline qint64 ReadCalls() {
    return ReadCallsIn(QStringLiteral("/proc/self/io"));
}

// The read system calls the calling thread made so far.
inline qint64 ThreadReadCalls() {
    return ReadCallsIn(QStringLiteral("/proc/thread-self/io"));
}

// The bytes this process read so far through read system calls, every thread's.
inline qint64 ReadBytes() {
    return IoCountIn(QStringLiteral("/proc/self/io"), "rchar");
}

} // namespace canterel::test
