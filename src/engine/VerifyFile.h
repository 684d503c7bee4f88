#pragma once

#include <QString>

namespace canterel {

// The playable file a chosen file stands for: a lyrics file (".lrc", ".kok", ".lrs") the
// same-named ".mp3", ".ogg" or ".mid" file, the first of them that exists; a CD+G file the
// same-named ".mp3" file when it exists; anything else, and a file without such a companion,
// itself. The extension is matched in any case; the companion's is lower case.
QString VerifyFile(const QString& path);

} // namespace canterel
