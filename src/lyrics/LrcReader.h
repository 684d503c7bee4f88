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

// The most characters the syllables of an LRC text may hold together beyond the text's own size.
// A line repeated at many times gives its whole text at each of them, and the editor and the
// karaoke details window would each make one text of all of them: a small file could otherwise
// give hundreds of megabytes. A song's lyrics repeat a few thousand characters.
inline constexpr qsizetype MostLrcRepeatedCharacters = 1'000'000;

// The syllables of an LRC text into `list` (emptied first), sorted, with line texts; LF-only
// line ends are taken too. True when it gave any. A text whose syllables would hold more than
// its size and MostLrcRepeatedCharacters together is refused: `list` stays empty and `refusal`
// (when given) says why.
bool ReadLrcText(QStringView text, SyllableArray& list, QString* refusal = nullptr);

// Orders items 1 to n by Time; items of equal time keep their order.
void SortByTime(SyllableArray& list);

} // namespace canterel
