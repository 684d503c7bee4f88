#pragma once

#include <QString>

namespace canterel {

// The absolute path of a picture named in a display-settings block. "\" counts as "/" (blocks
// written on Windows). A path with ":" from its second character on ("C:\pics\a.jpg") is kept
// as it stands; a path beginning with "/" is already absolute; any other path, one beginning
// with "\" among them, is taken relative to `folder` (the song's folder).
QString ResolvePath(const QString& folder, const QString& path);

} // namespace canterel
