#pragma once

#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace canterel::test {

// Paths in `folder` named `name` + a suffix that are not regular files: a named pipe, a folder
// and a symbolic link to /dev/zero, plus /dev/null (a character device) itself. Reading any of
// them as a file blocks or never ends.
inline std::vector<QString> MakeSpecialFiles(const QString& folder, const QString& name) {
    const QString fifo = folder + QStringLiteral("/fifo-") + name;
    const QString directory = folder + QStringLiteral("/dir-") + name;
    const QString zero = folder + QStringLiteral("/zero-") + name;
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    ::mkdir(QFile::encodeName(directory).constData(), 0700);
    QFile::link(QStringLiteral("/dev/zero"), zero);
    return {fifo, directory, zero, QStringLiteral("/dev/null")};
}

// What is at a path, as far as a save over it would change it: its kind, size and first bytes.
inline QByteArray FileFingerprint(const QString& path) {
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0) return "missing";
    QByteArray print = QByteArray::number(facts.st_mode & S_IFMT) + ' ' + QByteArray::number(qint64(facts.st_size));
    QFile file(path);
    if (S_ISREG(facts.st_mode) && file.open(QIODevice::ReadOnly)) print += ' ' + file.read(64);
    return print;
}

// Runs `work`; ends the test program with a failure when it has not returned within `limit`,
// so a read that blocks fails the test instead of hanging it.
template <class Work>
void WithinTimeLimit(const char* what, Work work,
                     std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, limit, [&] { return done; })) {
            std::fprintf(stderr, "FAILED: %s did not return within its time limit\n", what);
            std::_Exit(1);
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

} // namespace canterel::test
