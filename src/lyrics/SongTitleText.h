#pragma once

#include <QString>

#include <optional>

namespace canterel {

// What a song's tags name: its artist and title, and the song file's display name.
struct SongTagNames {
    QString Artist;
    QString Title;
    QString BaseName;
};

// The names of the open song's tags, none when no song is open: the song's open sets them when
// it reads the tags, so that the lyrics can make the title line without the media information.
extern std::optional<SongTagNames> OpenSongTags;

// The title line of a song: the artist and title of Graphs, else those of the song's tags
// (`tag`, none when null), joined by "|" when both are present; the song file's display name
// when all are empty.
QString GetSongTitle(const SongTagNames* tag);
// GetSongTitle of the open song (OpenSongTags).
QString CurrentSongTitle();

// The title screen's line: the artist and the title each taken from Graphs, else from the tags
// field by field, so a song's own artist goes with the tag's title; the song file's display
// name when both are still empty.
QString TitleScreenSongTitle(const SongTagNames* tag);

// Artist and title joined by "|" when both are present, else the one present.
QString JoinArtistTitle(const QString& artist, const QString& title);

} // namespace canterel
