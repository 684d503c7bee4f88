/*
 * Tells a MIDI file by its content, so the path's extension plays no part.
 */
#include "lyrics/IsMidiFile.h"

#include "platform/shell/UserFile.h"

#include <QFile>

namespace canterel {

bool IsMidiFile(const QString& path) {
    QFile file;
    if (!platform::OpenUserFile(file, path)) return false;
    return file.read(4) == QByteArrayLiteral("MThd");
}

} // namespace canterel
