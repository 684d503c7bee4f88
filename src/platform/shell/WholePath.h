#pragma once

#include <QString>

namespace canterel::platform {

// `path` made whole against the folder the process is in now, so that no later change of the
// current folder (an open dialog makes the chosen file's folder current) changes what it names.
// The folder keeps its bytes (PathOfBytes), and "." and ".." go by the letters, as
// QFileInfo::absoluteFilePath takes them. A whole path, the empty path, and any path while the
// current folder cannot be told (it was removed) are given back as they are.
QString WholePath(const QString& path);

} // namespace canterel::platform
