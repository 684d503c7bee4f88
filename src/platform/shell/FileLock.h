#pragma once

#include <QString>
#include <chrono>

namespace canterel::platform {

// An exclusive lock on the file at `path` (made when missing), held while the object lives. The
// system drops it with the process, so a crash leaves no stale lock behind; nothing is written to
// the file, so taking it costs no wait for the disk. The file stays in place: a file removed
// while another start waits for its lock would let two starts hold two locks.
class FileLock {
public:
    // Waits up to `limit` for the lock.
    FileLock(const QString& path, std::chrono::milliseconds limit);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether the lock was taken (false when the file cannot be opened or another holds it).
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace canterel::platform
