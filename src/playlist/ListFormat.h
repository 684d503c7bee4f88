#pragma once

// What the readers of the list formats share: the lines an entry is made of, the list's kind by
// its name, and each format's entries before the songs' tags.
#include "playlist/PlaylistFiles.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace canterel {

extern const QString ExtInf;

// A line that begins an entry; leading blanks are allowed, as lists are often indented. This and
// IsPathLine look at the line in place: a line may be millions of characters.
bool IsExtInf(QStringView line);
bool IsPathLine(QStringView line);

// The line without the blanks before it.
QStringView TrimmedStart(QStringView line);

// A row time from a seconds number; empty for a negative (unknown) length.
QString TimeOfSeconds(double seconds);

bool IsM3u8(const QString& path);
// A list read as an extended M3U by its name; any other is read as PLS.
bool IsM3uName(const QString& path);

// Every well-formed entry of the saved list, whether its song is there or not.
PlaylistEntries SavedM3uEntries(const QStringList& lines, const QString& folder);
// The entries of an M3U list as the list gives them, before the songs' tags.
PlaylistEntries M3uListEntries(const QStringList& lines, const QString& folder);
// The entries of a PLS list as the list gives them, before the songs' tags. Keys carry the
// entry's number (File3, Title3, Length3); titles and lengths are optional.
PlaylistEntries PlsEntries(const QStringList& lines, const QString& folder);

} // namespace canterel
