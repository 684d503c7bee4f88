#include "lyrics/SongFileBytes.h"

#include <QFileInfo>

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

} // namespace canterel
