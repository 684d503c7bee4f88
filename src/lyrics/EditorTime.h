#pragma once

#include <QString>

namespace canterel {

// The seconds of an editor time text: "mm:ss,fff" as the editor's list shows it ("." also
// separates the fraction, which counts as a decimal fraction whatever its number of digits).
// The minutes are all digits before ":", so "100:00,000" is 6000 s; a leading "-" (the list
// writes "- 00:00,150" for a tap in the first quarter second) makes the time negative; a text
// without ":" is plain seconds ("0", "12.5"). Anything unreadable gives 0.
double ParseEditorTime(const QString& text);

} // namespace canterel
