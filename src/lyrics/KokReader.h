#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>
#include <QStringView>

namespace canterel {

// Reads the KOK file of the song at `songPath` (its name with the extension "kok") into Syllables:
// "text;time;" pairs, one lyric line per text line. On success sets KokLyrics, SongTitle and
// WidestLine and tells the shown karaoke window. True when the file gave at least one syllable.
bool LoadKok(const QString& songPath);

// Reads a KOK text into `list` (appending), without line texts. A text that would take `list`
// past MostLyricsSyllables is refused: `list` is emptied, `refusal` (when given) says why, and
// the answer is false.
bool ReadKokText(QStringView text, SyllableArray& list, QString* refusal = nullptr);

// Whether a KOK field is a time ("12,5000": one to four digits, a comma, four digits), and
// its seconds rounded to three decimals (halves to even).
bool IsKokTime(QStringView field);
double KokTime(QStringView field);

} // namespace canterel
