#include "lyrics/MidiSongData.h"

#include "platform/shell/UserFile.h"

#include <QFile>

namespace canterel {

bool ReadMidiFileBytes(const QString& path, QByteArray& out) {
    QFile file;
    if (!platform::OpenUserFile(file, path) || file.size() > MaxMidiFileBytes) return false;
    out = file.readAll();
    return true;
}

quint32 BigEndianAt(const QByteArray& data, qsizetype pos, int count) {
    if (pos < 0 || pos + count > data.size()) return 0;
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<quint8>(data[pos + i]);
    return value;
}

} // namespace canterel
