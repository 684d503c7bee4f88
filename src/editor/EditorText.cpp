/*
 * Turns free text into syllables and back, with CR LF as the only line break both ways; the spaces
 * stay in the syllables, so joined they give each line again, less its square brackets.
 */
#include "editor/EditorText.h"

#include <QStringList>

namespace canterel {
namespace {

const QString Crlf = QStringLiteral("\r\n");

QString withoutBrackets(QString text) {
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    return text;
}

} // namespace

SplitResult SplitText(const QString& text, const QString& widest) {
    SplitResult result{{}, widest};
    const QStringList lines = withoutBrackets(text).split(Crlf);
    for (const QString& line : lines) {
        if (line.size() > result.widest.size()) result.widest = line;
        if (line.isEmpty()) continue;
        // Each space parts two words, so "la  di" gives "la ", " " and "di", and "la " gives "la "
        // and an empty last syllable that carries the line end.
        const QStringList words = line.split(QLatin1Char(' '));
        for (qsizetype j = 0; j < words.size(); ++j) {
            const bool last = j == words.size() - 1;
            result.syllables.push_back(Syllable{line, last ? words[j] : words[j] + QLatin1Char(' '), 0, last});
        }
    }
    return result;
}

QString MergeText(const SyllableArray& syllables) {
    // Made room for at once: a text of many megabytes grown step by step is copied again at each.
    qsizetype most = 0;
    // An upper bound: an entry adds its text and at most one break.
    for (int i = 1; i <= syllables.UpperBound(); ++i)
        most += syllables[i].Text.size() + Crlf.size();
    QString text;
    text.reserve(most);
    bool afterEmpty = false;
    for (int i = 1; i <= syllables.UpperBound(); ++i) {
        const Syllable& s = syllables[i];
        if (s.Text.isEmpty()) {
            // LineEnd is not looked at here: the empty syllable that ends "la " makes the line's
            // break itself.
            if (!afterEmpty) text += Crlf;
            afterEmpty = true;
            continue;
        }
        afterEmpty = false;
        text += s.Text;
        if (s.LineEnd) text += Crlf;
    }
    return text;
}

} // namespace canterel
