#pragma once

#include <QFileInfo>
#include <QString>

namespace canterel::platform {

// True when `path` names a regular file (after following symbolic links). Every file the program
// reads as a song, companion, picture, playlist or setting is checked with this first: opening a
// named pipe blocks until a writer comes, and a device or /dev/zero never ends, so they are
// treated as unreadable files.
inline bool IsRegularFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace canterel::platform
