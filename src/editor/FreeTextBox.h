#pragma once

#include <QString>

class QPlainTextEdit;

namespace canterel {

// Lyrics of any size in a text box. The box lays each of its blocks out whole, and the layout
// of one grows faster than its length (a line of a million characters held the box for
// minutes), while every block costs the box time and memory of its own (a million short lines
// held it for seconds). So the box is given its text in blocks of a few thousand characters:
// the lines of a block are parted by line separators, which the box reads back as line breaks,
// and a line too long for one block goes on in the next after a word joiner, which marks that
// break as not the text's own.

// `text` (lines parted by "\n") into `box`. A text handed over is let go before the box takes
// its copy, so that a long one is not held three times at once.
void ShowFreeText(QPlainTextEdit& box, QString text);

// The text of `box`, lines parted by "\n", as it was shown and then typed.
QString FreeText(const QPlainTextEdit& box);

} // namespace canterel
