#pragma once

#include <QString>

namespace canterel::tool {

// Sets the song up as opening it does before its lyrics are looked for: the song's information
// in CurrentTag, the lyrics model emptied, the song's display settings read.
void LoadSongAndGraphs(const QString& path);

} // namespace canterel::tool
