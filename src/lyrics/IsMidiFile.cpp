#include "lyrics/IsMidiFile.h"

#include <QFile>

namespace canterel {

bool IsMidiFile(const QString& path) {
    if (path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(4) == QByteArrayLiteral("MThd");
}

} // namespace canterel
