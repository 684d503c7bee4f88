#pragma once

#include <QString>

namespace canterel {

// Minutes and seconds, "mm:ss" (75.9 -> "01:15", 7500 -> "125:00"). A negative time is written
// as "- " and the time of its magnitude, unless that shows as "00:00".
QString FormatTime(double seconds);

// Minutes, seconds and milliseconds, "mm:ss,mmm" (75.25 -> "01:15,250"); with `secondsOnly`
// only the last two digits of the seconds and the milliseconds ("42,125"). A negative time
// carries the prefix "- " unless it shows as zero.
QString FormatTimeMs(double seconds, bool secondsOnly = false);

// The name of an ID3v1 genre number (0 to 125); the empty text for any other number.
QString GenreName(int genre);

} // namespace canterel
