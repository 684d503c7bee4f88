#include "editor/FreeTextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace canterel {
namespace {

// A block this long is laid out in a few milliseconds, and a few fill the box.
constexpr qsizetype BlockCharacters = 4096;
// The block goes on with the line of the block before it.
constexpr int ContinuesLine = QTextFormat::UserProperty + 1;
constexpr QChar LineSeparator(QChar::LineSeparator);

bool Continues(const QTextBlock& block) {
    return block.blockFormat().boolProperty(ContinuesLine);
}

QTextBlockFormat BlockFormat(const QTextBlockFormat& from, bool continues) {
    QTextBlockFormat format = from;
    if (continues)
        format.setProperty(ContinuesLine, true);
    else
        format.clearProperty(ContinuesLine);
    return format;
}

// The characters a text document makes a block break of, wherever they stand in a text it is
// given; here they part lines, as "\n" does ("\r\n" is one break).
bool IsBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}

qsizetype BreakLength(QStringView text, qsizetype at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

// `text` with each of its breaks made a line separator.
QString InOneBlock(QStringView text) {
    QString joined;
    joined.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const bool isBreak = IsBreak(text[at]);
        joined += isBreak ? LineSeparator : text[at];
        at += isBreak ? BreakLength(text, at) : 1;
    }
    return joined;
}

// The character at `at` of `line` belongs to the one before it: the second half of a character,
// a combining mark, or what a zero-width joiner joins.
bool StartsApart(QStringView line, qsizetype at) {
    if (at > 0 && line[at - 1] == QChar(0x200D)) return true;
    char32_t c = line[at].unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < line.size() && line[at + 1].isLowSurrogate())
        c = QChar::surrogateToUcs4(line[at], line[at + 1]);
    return QChar::isLowSurrogate(c) || QChar::isMark(c) || c == 0x200D;
}

// Where `line`, longer than `room`, is cut to fit: after its last space in the last quarter of
// the room, else before the character at `room`, or a little before it when that character
// belongs to the one before it (a second half, a combining mark).
qsizetype CutAt(QStringView line, qsizetype room) {
    if (room <= 0) return 0;
    const qsizetype space = line.first(room).lastIndexOf(u' ');
    if (space >= room - room / 4) return space + 1;
    for (qsizetype at = room; at > std::max<qsizetype>(0, room - 32); --at)
        if (!StartsApart(line, at)) return at;
    return line[room - 1].isHighSurrogate() && room > 1 ? room - 1 : room;
}

// `text` (lines parted by breaks) in at `cursor`, in blocks of about `BlockCharacters`, each put
// in at once.
void InsertText(QTextCursor& cursor, QStringView text) {
    const QTextBlockFormat base = BlockFormat(cursor.blockFormat(), false);
    const QTextBlockFormat continued = BlockFormat(base, true);
    QString block;
    qsizetype inBlock = cursor.block().length() - 1;
    const auto endBlock = [&](const QTextBlockFormat& next) {
        cursor.insertText(block);
        cursor.insertBlock(next);
        block.clear();
        inBlock = 0;
    };
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = std::find_if(text.begin() + start, text.end(), IsBreak) - text.begin();
        QStringView line = text.sliced(start, end - start);
        while (!line.isEmpty() && line.size() > BlockCharacters - inBlock) {
            const qsizetype part = CutAt(line, BlockCharacters - inBlock);
            block += line.first(part);
            endBlock(continued);
            line = line.sliced(part);
        }
        block += line;
        inBlock += line.size();
        if (end == text.size()) break;
        start = end + BreakLength(text, end);
        const qsizetype next = std::find_if(text.begin() + start, text.end(), IsBreak) - text.begin();
        if (inBlock + 1 + (next - start) <= BlockCharacters) {
            block += LineSeparator;
            ++inBlock;
        } else {
            endBlock(base);
        }
    }
    cursor.insertText(block);
}

} // namespace

FreeTextBox::FreeTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

void FreeTextBox::setFreeText(QString text) {
    QTextDocument& shown = *document();
    shown.setUndoRedoEnabled(false);
    QTextCursor cursor(&shown);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    InsertText(cursor, text);
    cursor.endEditBlock();
    shown.setUndoRedoEnabled(true);
    shown.setModified(false);
    setTextCursor(QTextCursor(&shown));
}

QString FreeTextBox::freeText() const {
    return textBetween(0, document()->characterCount() - 1);
}

// The text from position `from` to `to` of the document: a break between blocks is a line
// break unless the block after it goes on with the line, and so is a line separator.
QString FreeTextBox::textBetween(int from, int to) const {
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !Continues(block)) text += u'\n';
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        text += QStringView(block.text()).sliced(start - block.position(), end - start);
    }
    return text.replace(LineSeparator, u'\n');
}

void FreeTextBox::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && event->matches(QKeySequence::InsertParagraphSeparator)) {
        breakLine();
        return;
    }
    const bool backward = event->key() == Qt::Key_Backspace ||
                          event->matches(QKeySequence::DeleteStartOfWord);
    const bool forward = event->matches(QKeySequence::Delete) ||
                         event->matches(QKeySequence::DeleteEndOfWord) ||
                         event->matches(QKeySequence::DeleteEndOfLine);
    if (!isReadOnly() && !textCursor().hasSelection() && (backward || forward))
        stepOverCut(backward);
    QPlainTextEdit::keyPressEvent(event);
}

// A line break typed is the text's own, also where the block goes on with a line.
void FreeTextBox::breakLine() {
    QTextCursor cursor = textCursor();
    cursor.insertBlock(BlockFormat(cursor.blockFormat(), false));
    setTextCursor(cursor);
    ensureCursorVisible();
}

// The cursor to the other side of the cut it stands at, so that a deletion takes the character
// the host sees beside it, not the cut.
void FreeTextBox::stepOverCut(bool backward) {
    QTextCursor cursor = textCursor();
    if (backward) {
        while (cursor.atBlockStart() && Continues(cursor.block()) &&
               cursor.movePosition(QTextCursor::PreviousCharacter)) {
        }
    } else {
        while (cursor.atBlockEnd() && Continues(cursor.block().next()) &&
               cursor.movePosition(QTextCursor::NextCharacter)) {
        }
    }
    setTextCursor(cursor);
}

// A text an input method commits stays in the block it is typed in: a line break in it becomes
// a line separator, which the box shows and reads as a line break too.
void FreeTextBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (std::none_of(committed.begin(), committed.end(), IsBreak)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent inBlock(event->preeditString(), event->attributes());
    inBlock.setCommitString(InOneBlock(committed), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&inBlock);
}

QMimeData* FreeTextBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    const QTextCursor cursor = textCursor();
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void FreeTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertText(cursor, source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace canterel
