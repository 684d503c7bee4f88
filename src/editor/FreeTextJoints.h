#pragma once

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

// The joints of the free-text box: the breaks between blocks where a long line goes on in the
// next block (see FreeTextBox.h). A joint is a place of the document but not of the text, so the
// box keeps its cursor off it and keeps it where the line may wrap anyway.
namespace canterel {

// A block property: the block goes on with the line of the block before it.
constexpr int ContinuesLine = QTextFormat::UserProperty + 1;
// How far back from a joint the space before a word is looked for: a longer word is wider than
// any box, and the wrap breaks it anywhere too.
constexpr int WordReach = 1024;

bool Continues(const QTextBlock& block);
QTextBlockFormat BlockFormat(const QTextBlockFormat& from, bool continues);

// True when `cursor` stands at the end of a block that the next block goes on from: the same
// place of the text as the start of that next block.
bool AtJoint(const QTextCursor& cursor);

// True when an edit at `cursor` may leave a joint where the line may not wrap: the cursor or its
// selection is within a character of a joint, or holds one.
bool NearJoint(const QTextCursor& cursor);

// The place of the text (its characters counted, a joint not) that `position` of `document`
// stands for, and the position of the document that stands for a place of the text (past a
// joint when it is at one).
int TextPosition(const QTextDocument& document, int position);
int DocumentPosition(const QTextDocument& document, int textPosition);

// Moves the joints at the blocks between positions `from` and `to` where the line may wrap: after
// the spaces that end a word, never beside an empty block or a line separator, never inside a
// word that has a space close enough before it. The text stays as it was, `shown` (the box's
// cursor) on the same characters, and the moves join the last step of the undo history, so that
// an undo takes back the edit that needed them with them. True when a joint moved.
bool MendJoints(QTextDocument& document, int from, int to, QTextCursor& shown);

} // namespace canterel
