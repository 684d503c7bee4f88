#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <ctime>
#include <map>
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

// The processor time the calling thread has used, in milliseconds.
inline qint64 ThreadProcessorMs() {
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// Whether the thread whose /proc folder is `task` has a name beginning with one of `names`.
inline bool NamedOneOf(const QString& task, const QStringList& names) {
    QFile comm(task + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly)) return false;
    const QString name = QString::fromUtf8(comm.readAll().trimmed());
    for (const QString& start : names)
        if (name.startsWith(start)) return true;
    return false;
}

// The time each thread of the process has wanted a processor so far, in milliseconds by thread
// id: run on one, or waited runnable for one. Unlike the processor time, a busy machine does not
// hide a thread's work from it: a thread held back waits runnable.
// With `names`, only the main thread and the threads whose names begin with one of them count.
inline std::map<qint64, qint64> WantedMsByThread(qint64 pid, const QStringList& names = {}) {
    std::map<qint64, qint64> wanted;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!names.isEmpty() && task.toLongLong() != pid && !NamedOneOf(tasks + u'/' + task, names))
            continue;
        QFile stat(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        if (fields.size() < 2) continue;
        wanted[task.toLongLong()] = (fields[0].toLongLong() + fields[1].toLongLong()) / 1000000;
    }
    return wanted;
}

// What the process's threads wanted between two looks; a thread born between them counts whole,
// one gone between them not at all.
inline qint64 WantedBetween(const std::map<qint64, qint64>& before,
                            const std::map<qint64, qint64>& after) {
    qint64 wanted = 0;
    for (const auto& [thread, ms] : after) {
        const auto earlier = before.find(thread);
        wanted += ms - (earlier == before.end() ? 0 : earlier->second);
    }
    return wanted;
}

// Whether the process works (it wanted a processor at least half of `span`'s time), or rests
// (at most a fifth of it), as measured over `span`. With `names`, only the window's thread and
// the threads so named are asked: the program's other threads (the sound's, which wake many times
// a second and on a busy machine wait each time for a processor) never rest there.
inline bool Works(qint64 pid, std::chrono::milliseconds span) {
    const std::map<qint64, qint64> before = WantedMsByThread(pid);
    QThread::msleep(quint64(span.count()));
    return WantedBetween(before, WantedMsByThread(pid)) * 2 >= span.count();
}
inline bool Rests(qint64 pid, std::chrono::milliseconds span, const QStringList& names = {}) {
    const std::map<qint64, qint64> before = WantedMsByThread(pid, names);
    QThread::msleep(quint64(span.count()));
    return WantedBetween(before, WantedMsByThread(pid, names)) * 5 <= span.count();
}

} // namespace canterel::test
