#include "lyrics/SongFileBytes.h"
#include "platform/shell/UserFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace canterel {

namespace {

// The system reads the part of the file from `from` to its end ahead, in large pieces: the
// search reads it backwards, which the system's own read-ahead does not follow.
void AskForTail(int handle, qint64 from, qint64 size) {
    ::posix_fadvise(handle, from, size - from, POSIX_FADV_WILLNEED);
}

qint64 TailStart(qint64 size) {
    return std::max<qint64>(0, size - TailSearchBytes);
}

} // namespace

void ReadSongTailAhead(const QString& path) {
    QFile file;
    if (platform::OpenUserFile(file, path)) AskForTail(file.handle(), TailStart(file.size()), file.size());
}

SongFileBytes::SongFileBytes(const QString& path) {
    if (!platform::OpenUserFile(file_, path)) return;
    const qint64 size = file_.size();
    readable_ = true;
    if (size == 0) return;
    map_ = file_.map(0, size);
    if (map_) {
        bytes_ = QByteArrayView(map_, size);
        return;
    }
    copy_ = file_.read(size);
    readable_ = copy_.size() == size;
    bytes_ = copy_;
}

SongFileBytes::~SongFileBytes() {
    if (map_) file_.unmap(map_);
}

std::vector<qint64> SongFileBytes::LastIndexes(std::initializer_list<QByteArrayView> needles) const {
    // A chunk of 64 KiB keeps the reads few (one per 64 KiB) and comes from memory the process
    // already touched: a fresh megabyte costs hundreds of page faults at every search.
    constexpr qint64 Chunk = 64 * 1024;
    const int handle = readable_ ? file_.handle() : -1;
    const qint64 from = TailStart(bytes_.size());
    if (handle >= 0) AskForTail(handle, from, bytes_.size());
    const ReadAt read = [handle, from](qint64 offset, char* into, qint64 length) {
        offset += from;
        while (length > 0) {
            const ssize_t got = ::pread(handle, into, static_cast<size_t>(length), offset);
            if (got <= 0) return false;
            into += got;
            offset += got;
            length -= got;
        }
        return true;
    };
    std::vector<qint64> found =
        canterel::LastIndexes(handle < 0 ? 0 : bytes_.size() - from, Chunk, read, needles);
    for (qint64& at : found)
        if (at >= 0) at += from;
    return found;
}

qsizetype LastIndexOf(QByteArrayView bytes, QByteArrayView needle) {
    if (needle.isEmpty() || needle.size() > bytes.size()) return -1;
    const char* base = bytes.data();
    const char first = needle.front();
    const size_t rest = static_cast<size_t>(needle.size() - 1);
    // memrchr skips the runs without the first byte, a window at a time: a song of hundreds of
    // megabytes is searched several times when it opens.
    constexpr qsizetype Window = 64 * 1024;
    for (qsizetype at = bytes.size() - needle.size(); at >= 0; --at) {
        if (base[at] != first) {
            const qsizetype from = std::max<qsizetype>(0, at - Window + 1);
            const void* hit = ::memrchr(base + from, first, static_cast<size_t>(at - from + 1));
            if (!hit) {
                at = from; // the loop steps on from the window's start
                continue;
            }
            at = static_cast<const char*>(hit) - base;
        }
        if (std::memcmp(base + at + 1, needle.data() + 1, rest) == 0) return at;
    }
    return -1;
}

std::vector<qint64> LastIndexes(qint64 size, qint64 chunk, const ReadAt& read,
                                std::initializer_list<QByteArrayView> needles) {
    std::vector<qint64> found(needles.size(), -1);
    qsizetype longest = 0;
    for (QByteArrayView needle : needles)
        longest = std::max(longest, needle.size());
    if (longest == 0 || chunk <= 0) return found;
    size_t missing = needles.size();
    QByteArray buffer;
    for (qint64 to = size; to > 0 && missing > 0;) {
        const qint64 from = std::max<qint64>(0, to - chunk);
        const qint64 length = std::min(size, to + longest - 1) - from;
        buffer.resize(length);
        if (!read(from, buffer.data(), length)) break;
        // A needle beginning at or after `to` was in the chunk before: what is found here is
        // the last occurrence.
        size_t i = 0;
        for (QByteArrayView needle : needles) {
            if (found[i] < 0) {
                const qsizetype at = LastIndexOf(buffer, needle);
                if (at >= 0) {
                    found[i] = from + at;
                    --missing;
                }
            }
            ++i;
        }
        to = from;
    }
    return found;
}

} // namespace canterel
