#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>

namespace canterel {

// The export's choice of time tags: -1 the choice was not made, 0 one time per line, 1 one time
// per syllable.
enum class LrcExportMode : qint16 { NotChosen = -1, LineTimes = 0, SyllableTimes = 1 };

// Times below 0, which neither format can hold, are written as 0.

// "mm:ss": the whole seconds rounded (halves to the even neighbour); 75.5 gives "01:16",
// 6000 gives "100:00".
QString FormatLrcLineTime(double seconds);

// "mm:ss.xx", the hundredths cut, not rounded: 75.999 gives "01:15.99".
QString FormatLrcTime(double seconds);

// "s,ffff", seconds and four fraction digits, cut, with a comma whatever the locale: 75.5 gives
// "75,5000", 3.14159 gives "3,1415".
QString FormatKokTime(double seconds);

// The LRC text of syllables 1 to n, with its final CR LF. LineTimes: one "[mm:ss]" line per
// lyrics line. SyllableTimes: "[mm:ss.xx]" before a line's first syllable, "<mm:ss.xx>" before
// every other; CR LF after each syllable with LineEnd.
QString ComposeLrc(const SyllableArray& syllables, LrcExportMode mode);

// The KOK text: "text;time;" per syllable, CR LF after each with LineEnd, then the final CR LF.
QString ComposeKok(const SyllableArray& syllables);

} // namespace canterel
