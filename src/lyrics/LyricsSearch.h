#pragma once

#include <QByteArrayView>
#include <QString>

namespace canterel {

// Where a song's lyrics were found.
enum class LyricsSource { None, Block, Lrs, Lrc, Kok, Lyrics3 };

// "block", "lrs", "lrc", "kok", "lyrics3" or "none".
QString LyricsSourceName(LyricsSource source);

// Looks for the song's lyrics in a fixed order and fills the lyrics model from the first source
// that yields them: the lyrics block inside the song file, the song's ".lrs" file, its LRC
// file, its KOK file, a Lyrics3 block in the song file. The MIDI player runs this same search
// first and reads a MIDI song's own lyric events only when it finds nothing.
LyricsSource FindLyrics(const QString& songPath);

// What a lyrics block's start and end are found by.
inline constexpr QByteArrayView LyricsStartMarker = "#Canterel";
inline constexpr QByteArrayView LyricsEndMarker = "#End Canterel";

// FindLyrics answered with a source.
bool LoadLyrics(const QString& songPath);

} // namespace canterel
