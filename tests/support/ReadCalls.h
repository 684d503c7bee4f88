#pragma once

#include <QByteArray>
#include <QFile>

namespace canterel::test {

// The read system calls this process made so far (the kernel's count, every thread; reading the
// count itself takes a few).
inline qint64 ReadCalls() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscr:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace canterel::test
