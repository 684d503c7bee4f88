#pragma once

// Files and folders made under names whose bytes need not be UTF-8, and the path lines of a list
// as written: for the tests that follow a list's rows from its bytes to the disk and back.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel::test {

inline void TouchFile(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file whose path is `path`'s bytes, UTF-8 or not.
inline void TouchBytes(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
}

inline void MakeFolderBytes(const QByteArray& path) {
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData();
}

// Removes what was made under names Qt cannot give back to the system.
inline void RemoveBytes(const QList<QByteArray>& paths) {
    for (const QByteArray& path : paths)
        if (::unlink(path.constData()) != 0) ::rmdir(path.constData());
}

// The rows' path lines of an extended M3U as written here, one a row.
inline QList<QByteArray> PathLines(const QByteArray& m3u) {
    QList<QByteArray> paths;
    const QList<QByteArray> lines = m3u.split('\n');
    for (qsizetype i = 2; i < lines.size(); i += 2)
        paths << lines[i].chopped(1);
    return paths;
}

} // namespace canterel::test
