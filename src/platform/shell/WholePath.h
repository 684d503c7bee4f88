#pragma once

#include <QString>

namespace canterel::platform {

// `path` made whole against the folder the process is in now, so that no later change of the
// current folder (an open dialog makes the chosen file's folder current) changes what it names.
// The folder keeps its bytes (PathOfBytes); the path's "." names go, and the ".." it begins with
// go up from the folder; its other ".." stay, so that it opens what it opened (after a linked
// folder a ".." goes up from where the link leads). A whole path loses only its "." names; the
// empty path, and any path while the current folder cannot be told (it was removed), are given
// back as they are.
QString WholePath(const QString& path);

} // namespace canterel::platform
