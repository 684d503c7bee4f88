#include "lyrics/SongFileBytes.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace canterel {

SongFileBytes::SongFileBytes(const QString& path) : file_(path) {
    if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly)) return;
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

} // namespace canterel
