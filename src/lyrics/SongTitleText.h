#pragma once

#include <QString>

namespace canterel {

// The title line of the current song: the artist and title of Graphs, else those of the song's
// tags, joined by "|" when both are present; the song file's display name when all are empty.
QString GetSongTitle();

// Artist and title joined by "|" when both are present, else the one present.
QString JoinArtistTitle(const QString& artist, const QString& title);

} // namespace canterel
