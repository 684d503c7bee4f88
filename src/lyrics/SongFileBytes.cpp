#include "lyrics/SongFileBytes.h"

#include <QFileInfo>
#include <string_view>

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
    const std::string_view haystack(bytes.data(), static_cast<size_t>(bytes.size()));
    const size_t found =
        haystack.rfind(std::string_view(needle.data(), static_cast<size_t>(needle.size())));
    return found == std::string_view::npos ? -1 : static_cast<qsizetype>(found);
}

} // namespace canterel
