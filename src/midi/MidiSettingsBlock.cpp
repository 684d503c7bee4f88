#include "midi/MidiSettingsBlock.h"

namespace canterel {

qint32 SettingsBlockPoint(const QByteArray& file) {
    const qsizetype at = file.lastIndexOf(SettingsBlockMarker);
    return static_cast<qint32>(at + 1 - 3); // -3 when there is none
}

QByteArray SettingsBlockText(const QByteArray& file) {
    const qsizetype begin = file.lastIndexOf(SettingsBlockMarker);
    const qsizetype end = file.lastIndexOf(SettingsBlockEndMarker);
    if (begin < 0 || end < begin) return QByteArray();
    return file.mid(begin, end - begin);
}

QByteArray MidiDataBeforeSettings(const QByteArray& file) {
    const qint32 point = SettingsBlockPoint(file);
    return point > 0 ? file.left(point) : file;
}

} // namespace canterel
