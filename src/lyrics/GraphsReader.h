#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace canterel {

// Reads the song's display-settings block ("#CTRGraphs" ... "#End CTRGraphs" at the start of a
// line) into Graphs, Pictures, PictureTimeline and SongTitle. SongFileText becomes the block, or
// empty without one: the MIDI player reads its own block from the file when it saves, and a copy
// of the whole file would double a large song's cost. A block that cannot be read leaves the
// settings reset.
void LoadGraphs(const QString& songPath);

// What the block's start and end are found by (the end at the start of a line).
inline constexpr QByteArrayView GraphsStartMarker = "#CTRGraphs";
inline constexpr QByteArrayView GraphsEndMarker = "\r\n#End CTRGraphs";

// Reads a display-settings block; relative picture paths are taken against `folder`. The first
// malformed line drops what was read so far and reading goes on; a second one ends the reading
// with false (SongTitle and PictureTimeline then are not rebuilt).
bool ParseGraphs(QStringView block, const QString& folder);

} // namespace canterel
