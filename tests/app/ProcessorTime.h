#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QThread>
#include <chrono>
#include <unistd.h>

namespace canterel::test {

// The processor time the process `pid` has used, in milliseconds; -1 when it cannot be read.
inline qint64 ProcessorMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

// Whether the process works (it used at least half of `span`'s time), or rests (at most a
// fifth), as measured over `span`.
inline bool Works(qint64 pid, std::chrono::milliseconds span) {
    const qint64 before = ProcessorMs(pid);
    QThread::msleep(quint64(span.count()));
    return (ProcessorMs(pid) - before) * 2 >= span.count();
}
inline bool Rests(qint64 pid, std::chrono::milliseconds span) {
    const qint64 before = ProcessorMs(pid);
    QThread::msleep(quint64(span.count()));
    return (ProcessorMs(pid) - before) * 5 <= span.count();
}

} // namespace canterel::test
