#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>
#include <QStringView>

namespace canterel {

// Reads the LRC file of the song at `songPath` (its name with the extension "lrc") into
// Syllables; sets SongTitle and WidestLine and tells the shown karaoke window, also when there is
// no such file. True when the file gave at least one syllable; false at once for an empty path.
bool LoadLrc(const QString& songPath);

// Replaces Syllables with the syllables of an LRC text: "[mm:ss.xx]" line tags (one or more)
// and "<mm:ss.xx>" word tags; sorted by time, with line texts. True when it gave any.
bool ParseLrcLines(QStringView text);

// The syllables of an LRC text into `list` (emptied first), sorted, with line texts; LF-only
// line ends are taken too. True when it gave any.
bool ReadLrcText(QStringView text, SyllableArray& list);

// Orders items 1 to n by Time; items of equal time keep their order.
void SortByTime(SyllableArray& list);

} // namespace canterel
