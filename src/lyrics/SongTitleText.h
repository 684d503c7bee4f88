#pragma once

#include <QString>

namespace canterel {

class MP3Class;

// The title line of a song: the artist and title of Graphs, else those of the song's tags
// (`tag`, none when null), joined by "|" when both are present; the song file's display name
// when all are empty.
QString GetSongTitle(const MP3Class* tag);
// GetSongTitle of the open song (CurrentTag).
QString CurrentSongTitle();

// The title screen's line: the artist and the title each taken from Graphs, else from the tags
// field by field, so a song's own artist goes with the tag's title; the song file's display
// name when both are still empty.
QString TitleScreenSongTitle(const MP3Class* tag);

// Artist and title joined by "|" when both are present, else the one present.
QString JoinArtistTitle(const QString& artist, const QString& title);

} // namespace canterel
