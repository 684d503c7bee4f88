// A list file read by its name.
#include "playlist/ListFormat.h"

#include <QFileInfo>

namespace canterel {

PlaylistEntries ReadPlaylist(const QString& path, const QByteArray& bytes,
                             const std::function<bool()>& stopped) {
    const QString folder = QFileInfo(path).absolutePath();
    const bool m3u = IsM3uName(path);
    const QStringList lines = PlaylistLines(bytes, IsM3u8(path), folder, !m3u);
    if (m3u) return ReadM3uList(lines, folder, stopped);
    return ReadPls(lines, folder, stopped);
}

PlaylistEntries ReadPlaylistFile(const QString& path, QString* why) {
    const std::optional<QByteArray> bytes = ReadPlaylistBytes(path, why);
    return bytes ? ReadPlaylist(path, *bytes) : PlaylistEntries();
}

} // namespace canterel
