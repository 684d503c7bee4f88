#include "editor/FreeTextBox.h"

#include "editor/FreeTextJoints.h"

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
constexpr QChar BoxLineSeparator(QChar::LineSeparator);

// The characters a text document makes a block break of, wherever they stand in a text it is
// given; here they part lines, as "\n" does ("\r\n" is one break).
bool IsBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}

// Ctrl+Y redoes as well as the desktop's redo key, which on some desktops is Ctrl+Shift+Z alone.
bool IsRedoKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Y &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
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
        joined += isBreak ? BoxLineSeparator : text[at];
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

// Where `line`, longer than `room`, is cut to fit: after the spaces that follow its last word
// that starts in the room, when that is close enough to the end of the room for a wrap to break
// there too, else before the character at `room`, or a little before it when that character
// belongs to the one before it (a second half, a combining mark).
qsizetype CutAt(QStringView line, qsizetype room) {
    if (room <= 0) return 0;
    const qsizetype space = line.first(room).lastIndexOf(u' ');
    if (space >= 0 && space >= room - WordReach) {
        qsizetype cut = space + 1;
        while (cut < line.size() - 1 && line[cut] == u' ')
            ++cut;
        return cut;
    }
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
        const qsizetype end =
            std::find_if(text.begin() + start, text.end(), IsBreak) - text.begin();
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
        const qsizetype next =
            std::find_if(text.begin() + start, text.end(), IsBreak) - text.begin();
        if (inBlock + 1 + (next - start) <= BlockCharacters) {
            block += BoxLineSeparator;
            ++inBlock;
        } else {
            endBlock(base);
        }
    }
    cursor.insertText(block);
}

} // namespace

FreeTextBox::FreeTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &FreeTextBox::leaveCut);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { noteChange(position, added); });
}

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
    forgetChanges();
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
    return text.replace(BoxLineSeparator, u'\n');
}

// Where a key that leaves the cursor on a cut means it to be: a move back by a character stands
// before the character it passed, a move to a line's end or to the next or previous line at the
// end of the line the cut ends.
FreeTextBox::Landing FreeTextBox::landingOf(const QKeyEvent& event) {
    for (const auto key : {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar})
        if (event.matches(key)) return Landing::Back;
    for (const auto key : {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
                           QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
                           QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine})
        if (event.matches(key)) return Landing::LineEnd;
    return Landing::Past;
}

// An edit beside a cut is made here, one step of the undo history with the mend of the cut it
// needs, so that an undo takes both back; other keys are the box's own, and an edit they make
// has its cuts mended after it.
void FreeTextBox::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && IsRedoKey(*event) && !event->matches(QKeySequence::Redo)) {
        redo();
        forgetChanges();
        leaveCut();
        ensureCursorVisible();
        return;
    }
    if (!isReadOnly() && editAtCut(*event)) return;
    const bool history = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    landing_ = landingOf(*event);
    QPlainTextEdit::keyPressEvent(event);
    landing_ = Landing::Past;
    if (history) forgetChanges();
    mendCuts();
}

// The box takes its redo key before any shortcut of the window does.
bool FreeTextBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsRedoKey(static_cast<QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

FreeTextBox::Edit FreeTextBox::editOf(const QKeyEvent& event) {
    if (event.matches(QKeySequence::InsertParagraphSeparator)) return Edit::LineBreak;
    if (event.matches(QKeySequence::DeleteStartOfWord)) return Edit::DeleteWordBack;
    if (event.matches(QKeySequence::DeleteEndOfWord)) return Edit::DeleteWord;
    if (event.matches(QKeySequence::Delete)) return Edit::Delete;
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & commands))
        return Edit::DeleteBack;
    if (!event.text().isEmpty() && event.text().front().isPrint() &&
        !(event.modifiers() & commands))
        return Edit::Type;
    return Edit::None;
}

// A line break typed is the text's own, also where the block goes on with a line, so every
// line break goes through here; other edits only beside a cut.
bool FreeTextBox::editAtCut(const QKeyEvent& event) {
    const Edit edit = editOf(event);
    if (edit == Edit::None || (edit != Edit::LineBreak && !NearJoint(textCursor()))) return false;
    editBesideCut([&](QTextCursor& cursor) {
        const bool back = edit == Edit::DeleteBack || edit == Edit::DeleteWordBack;
        while (back && !cursor.hasSelection() && cursor.atBlockStart() && Continues(cursor.block()))
            cursor.movePosition(QTextCursor::PreviousCharacter);
        if (!cursor.hasSelection() && edit == Edit::DeleteWordBack)
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        if (!cursor.hasSelection() && edit == Edit::DeleteWord)
            cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        switch (edit) {
        case Edit::LineBreak:
            cursor.insertBlock(BlockFormat(cursor.blockFormat(), false));
            break;
        case Edit::DeleteBack:
            cursor.deletePreviousChar();
            break;
        case Edit::Delete:
            cursor.deleteChar();
            break;
        case Edit::Type:
            cursor.insertText(event.text());
            break;
        default:
            cursor.removeSelectedText();
            break;
        }
    });
    ensureCursorVisible();
    return true;
}

// An edit beside a cut, in one step of the undo history with the mend of the cuts it touches;
// the cursor stays where the edit leaves it.
void FreeTextBox::editBesideCut(const std::function<void(QTextCursor&)>& edit) {
    QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    mending_ = true;
    cursor.beginEditBlock();
    edit(cursor);
    mendBetween(cursor, from, cursor.position());
    cursor.endEditBlock();
    mending_ = false;
    forgetChanges();
    setTextCursor(cursor);
    leaveCut();
}

// The cursor off a cut it was left on, on the same place of the text.
void FreeTextBox::leaveCut() {
    QTextCursor cursor = textCursor();
    if (mending_ || !AtJoint(cursor)) return;
    const bool back = landing_ == Landing::Back ||
                      (landing_ == Landing::LineEnd && cursor.block().text().endsWith(u' '));
    cursor.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
                        cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void FreeTextBox::noteChange(int position, int added) {
    const bool noted = changedFrom_ <= changedTo_;
    changedFrom_ = noted ? std::min(changedFrom_, position) : position;
    changedTo_ = noted ? std::max(changedTo_, position + added) : position + added;
}

// An undo or a redo brings back a text whose cuts were mended: a mend now would be a step of
// its own that drops what there is to redo.
void FreeTextBox::forgetChanges() {
    changedFrom_ = 1;
    changedTo_ = 0;
}

// The cuts between `from` and `to` mended, `cursor` kept on its characters. In an edit block
// the document tells its changes only at the block's end, so the edits here name their part.
bool FreeTextBox::mendBetween(QTextCursor& cursor, int from, int to) {
    const bool wasMending = mending_;
    mending_ = true;
    const bool moved = MendJoints(*document(), from, to, cursor);
    mending_ = wasMending;
    return moved;
}

// The cuts in the part changed since they were last mended.
void FreeTextBox::mendCuts() {
    if (changedFrom_ <= changedTo_) {
        QTextCursor cursor = textCursor();
        const int from = changedFrom_;
        const int to = changedTo_;
        if (mendBetween(cursor, from, to)) setTextCursor(cursor);
        forgetChanges();
    }
    leaveCut();
}

// A text an input method commits stays in the block it is typed in: a line break in it becomes
// a line separator, which the box shows and reads as a line break too. Beside a cut, a plain
// commit is put in here, with the mend of the cut in its step of the undo history.
void FreeTextBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = InOneBlock(event->commitString());
    if (!isReadOnly() && !committed.isEmpty() && event->preeditString().isEmpty() &&
        event->replacementLength() == 0 && NearJoint(textCursor())) {
        editBesideCut([&committed](QTextCursor& cursor) { cursor.insertText(committed); });
        return;
    }
    if (committed == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
    } else {
        QInputMethodEvent inBlock(event->preeditString(), event->attributes());
        inBlock.setCommitString(committed, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&inBlock);
    }
    mendCuts();
}

QMimeData* FreeTextBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    const QTextCursor cursor = textCursor();
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void FreeTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    editBesideCut([source](QTextCursor& cursor) {
        cursor.removeSelectedText();
        InsertText(cursor, source->text());
    });
    ensureCursorVisible();
}

} // namespace canterel
