#pragma once

#include "lyrics/LyricsModel.h"

#include <QChar>
#include <QString>

namespace canterel {

// The markers of the lyrics block, in media files and as the whole of a ".lrs" file.
inline constexpr char LyricsBlockStart[] = "#Canterel";
inline constexpr char LyricsBlockEnd[] = "#End Canterel";

// A syllable's time as the block writes it: rounded to three decimals (halves to the even
// neighbour), in its shortest form ("0.5", "75", "-0.15"), with `separator` as the decimal point.
QString FormatBlockTime(double seconds, QChar separator);

// The lyrics block of syllables 1 to n: the start marker, one "[time]text..." line per lyrics
// line, the end marker, every line ended by CR LF. A line breaks after a syllable with LineEnd
// that is not the last one.
QString ComposeLyricsBlock(const SyllableArray& syllables, QChar separator);

} // namespace canterel
