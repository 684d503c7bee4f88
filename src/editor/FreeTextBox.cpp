#include "editor/FreeTextBox.h"

#include <QPlainTextEdit>

namespace canterel {
namespace {

// A block this long is laid out in a few milliseconds, and a few fill the box.
constexpr qsizetype BlockCharacters = 4096;
constexpr QChar LineSeparator(QChar::LineSeparator);
// A block break followed by a word joiner (invisible, and no lyrics use it): the line goes on.
constexpr char16_t ContinuedBreak[] = u"\n\u2060";

// The part of `line` that fits in `room` characters, a surrogate pair kept whole.
qsizetype FittingPart(QStringView line, qsizetype room) {
    return line[room - 1].isHighSurrogate() && room > 1 ? room - 1 : room;
}

} // namespace

void ShowFreeText(QPlainTextEdit& box, QString text) {
    QString shown;
    shown.reserve(text.size() + 2 * (text.size() / BlockCharacters) + 2);
    qsizetype inBlock = 0;
    const QStringView all(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        QStringView line = all.mid(start, (end < 0 ? text.size() : end) - start);
        if (start > 0) {
            const bool fits = inBlock + 1 + line.size() <= BlockCharacters;
            shown += fits ? LineSeparator : QChar(u'\n');
            inBlock = fits ? inBlock + 1 : 0;
        }
        while (line.size() > BlockCharacters - inBlock) {
            const qsizetype part = FittingPart(line, BlockCharacters - inBlock);
            shown += line.first(part);
            shown += QStringView(ContinuedBreak);
            line = line.sliced(part);
            inBlock = 1;
        }
        shown += line;
        inBlock += line.size();
        if (end < 0) break;
        start = end + 1;
    }
    text = QString();
    box.setPlainText(shown);
}

QString FreeText(const QPlainTextEdit& box) {
    return box.toPlainText().remove(QString::fromUtf16(ContinuedBreak));
}

} // namespace canterel
