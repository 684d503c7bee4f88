#include "lyrics/IsMidiFile.h"

#include "platform/shell/RegularFile.h"

#include <QFile>

namespace canterel {

bool IsMidiFile(const QString& path) {
    if (!platform::IsRegularFile(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(4) == QByteArrayLiteral("MThd");
}

} // namespace canterel
