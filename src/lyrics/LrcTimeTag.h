#pragma once

#include <QStringView>

namespace canterel {

// Whether the text between "[" and "]" (or "<" and ">") is a time tag: "m:ss", "mm:ss", and
// those followed by "." and two or three fraction digits ("mm:ss.xx", "mm:ss.xxx").
bool IsTimeTag(QStringView tag);

// The seconds of a time tag: minutes * 60 + seconds + fraction. 0 for a text of another length.
double ParseTimeTag(QStringView tag);

} // namespace canterel
