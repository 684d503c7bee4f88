#pragma once

#include <QFile>
#include <QString>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace canterel::platform::audio {

// A song file read for a decoding library in pieces of 64 KiB: a library that reads a file
// itself asks for each frame's header and body apart, two system calls a frame, and a scan of
// a song's frames asks thousands of times. Reads and seeks behave as POSIX read and lseek on
// the file; the place is kept here, so each piece is one pread. One thread at a time.
class ReadAheadFile {
public:
    // Nullptr when `path` is not a regular file that can be read (see OpenUserFile).
    static std::unique_ptr<ReadAheadFile> open(const QString& path);

    qint64 size() const { return size_; }
    // The open file, for reads at a place of their own (pread) beside this one's.
    const QFile& file() const { return file_; }
    // Up to `bytes` bytes from the place, fewer only at the file's end; -1 on a read error.
    ssize_t read(void* to, size_t bytes);
    // The new place, or -1 (the place kept) for a place before the file's start or an unknown
    // `whence`.
    off_t seek(off_t offset, int whence);

private:
    ReadAheadFile() = default;
    // The piece from `at` read into the buffer; false on a read error.
    bool fill(qint64 at);

    QFile file_;
    qint64 size_ = 0;
    qint64 place_ = 0;
    std::vector<char> piece_;
    qint64 pieceStart_ = 0;
    qint64 pieceLength_ = 0;
};

} // namespace canterel::platform::audio
