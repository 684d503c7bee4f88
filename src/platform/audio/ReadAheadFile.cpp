/*
 * Serves reads from a buffered piece of the file and calls pread only when the place leaves that
 * piece. seek() merely moves the place, so a jump within the piece costs no system call. The file
 * descriptor's own offset is never used.
 */
#include "platform/audio/ReadAheadFile.h"

#include "platform/shell/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace canterel::platform::audio {

namespace {

// Under the allocator's threshold for a mapping of its own, so the piece comes from memory the
// process already touched.
constexpr qint64 PieceBytes = 64 * 1024;

} // namespace

std::unique_ptr<ReadAheadFile> ReadAheadFile::open(const QString& path) {
    std::unique_ptr<ReadAheadFile> file(new ReadAheadFile);
    if (!OpenUserFile(file->file_, path)) return nullptr;
    file->size_ = file->file_.size();
    file->piece_.resize(PieceBytes);
    return file;
}

bool ReadAheadFile::fill(qint64 at) {
    pieceStart_ = at;
    pieceLength_ = 0;
    // pread may return less than asked, so the loop goes on until the piece is full or the file
    // ends.
    while (pieceLength_ < PieceBytes) {
        const ssize_t n = ::pread(file_.handle(), piece_.data() + pieceLength_,
                                  static_cast<size_t>(PieceBytes - pieceLength_), at + pieceLength_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        pieceLength_ += n;
    }
    return true;
}

ssize_t ReadAheadFile::read(void* to, size_t bytes) {
    auto* out = static_cast<char*>(to);
    size_t done = 0;
    while (done < bytes) {
        // An empty piece holds no place, so the first read always fills.
        if (place_ < pieceStart_ || place_ >= pieceStart_ + pieceLength_) {
            // Bytes already copied are reported first, and -1 is returned only when there are
            // none.
            if (!fill(place_)) return done > 0 ? static_cast<ssize_t>(done) : -1;
            if (pieceLength_ == 0) break; // the file's end
        }
        const qint64 from = place_ - pieceStart_;
        const size_t n = static_cast<size_t>(
            std::min<qint64>(pieceLength_ - from, static_cast<qint64>(bytes - done)));
        std::memcpy(out + done, piece_.data() + from, n);
        done += n;
        place_ += static_cast<qint64>(n);
    }
    return static_cast<ssize_t>(done);
}

off_t ReadAheadFile::seek(off_t offset, int whence) {
    qint64 base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = place_;
        break;
    case SEEK_END:
        base = size_;
        break;
    default:
        return -1;
    }
    // A place past the end is accepted; a read there finds an empty piece and returns 0.
    if (base + offset < 0) return -1;
    place_ = base + offset;
    return static_cast<off_t>(place_);
}

} // namespace canterel::platform::audio
