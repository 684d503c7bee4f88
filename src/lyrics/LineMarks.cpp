/*
 * Finds and strips the slashes that mark line breaks at the ends of a text, looking past spaces
 * and leaving marks between other characters alone.
 */
#include "lyrics/LineMarks.h"

#include <algorithm>

namespace canterel {

namespace {

qsizetype spacesBefore(QStringView text, qsizetype end) {
    qsizetype at = end;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    return at;
}

} // namespace

bool IsLineMark(QChar c) {
    return c == u'/' || c == u'\\';
}

bool StartsWithLineMark(QStringView text) {
    return !text.isEmpty() && IsLineMark(text.front());
}

QString AfterLeadingLineMark(const QString& text) {
    qsizetype begin = 1;
    while (begin < text.size() && text[begin] == u' ')
        ++begin;
    // An empty text leaves begin at 1, past its size, and sliced needs a position within the text.
    return text.sliced(std::min(begin, text.size()));
}

qsizetype EndingLineMark(QStringView text) {
    const qsizetype end = spacesBefore(text, text.size());
    return end > 0 && IsLineMark(text[end - 1]) ? end - 1 : -1;
}

QString WithoutEndLineMarks(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    qsizetype firstAfter = first;
    while (firstAfter < text.size() && IsLineMark(text[firstAfter]))
        ++firstAfter;
    // In a text of spaces alone the backward scan ends at 0, before firstAfter; the max keeps the
    // two ends from crossing.
    const qsizetype lastEnd = std::max(firstAfter, spacesBefore(text, text.size()));
    qsizetype last = lastEnd;
    while (last > firstAfter && IsLineMark(text[last - 1]))
        --last;
    // A text without marks at its ends is handed back as it is, not copied.
    if (firstAfter == first && last == lastEnd) return text;
    // " /la/ " has first 1, firstAfter 2, last 4 and lastEnd 5, which gives " la ".
    QString kept = text.left(first);
    kept += QStringView(text).sliced(firstAfter, last - firstAfter);
    kept += QStringView(text).sliced(lastEnd);
    return kept;
}

} // namespace canterel
