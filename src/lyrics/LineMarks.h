#pragma once

#include <QString>
#include <QStringView>

namespace canterel {

// Karaoke texts mark a line break with "/" or "\" at one of their ends.
bool IsLineMark(QChar c);

bool StartsWithLineMark(QStringView text);

// The text after its first character (a line mark) and the spaces after that.
QString AfterLeadingLineMark(const QString& text);

// Where the mark stands that ends `text`, spaces after it aside; -1 when no mark does.
qsizetype EndingLineMark(QStringView text);

// `text` without the marks at its ends: those at its start (after any spaces) and those at its
// end (before any spaces). The spaces stay: they part the words of a line.
QString WithoutEndLineMarks(const QString& text);

} // namespace canterel
