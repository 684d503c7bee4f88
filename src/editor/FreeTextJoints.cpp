#include "editor/FreeTextJoints.h"

#include <QString>
#include <algorithm>

namespace canterel {
namespace {

constexpr QChar LineSeparator(QChar::LineSeparator);

// The number of spaces `text` starts with.
int LeadingSpaces(const QString& text) {
    int count = 0;
    while (count < text.size() && text[count] == u' ')
        ++count;
    return count;
}

// Where a joint at the end of `before`, followed by `after`, goes instead: after the last space
// before the word it stands in; -1 when it stands well or no space is close enough.
int WordStart(const QString& before, const QString& after) {
    if (before.isEmpty() || after.isEmpty() || before.back() == u' ' || after.front() == u' ')
        return -1;
    for (int at = before.size() - 1; at >= 0 && at >= before.size() - WordReach; --at) {
        if (before[at] == LineSeparator) return -1;
        if (before[at] == u' ') return at + 1;
    }
    return -1;
}

// One edit of a mend: the first joins the last step of the undo history and notes where in the
// text `shown` stands, to put it back there at the end.
class Mend {
public:
    Mend(QTextDocument& document, QTextCursor& shown) : cursor_(&document), shown_(shown) {}
    ~Mend() {
        if (!started_) return;
        const QTextDocument& document = *cursor_.document();
        shown_.setPosition(DocumentPosition(document, anchor_));
        shown_.setPosition(DocumentPosition(document, position_), QTextCursor::KeepAnchor);
        cursor_.endEditBlock();
    }
    QTextCursor& at(int position) {
        if (!started_) {
            anchor_ = TextPosition(*cursor_.document(), shown_.anchor());
            position_ = TextPosition(*cursor_.document(), shown_.position());
            cursor_.joinPreviousEditBlock();
        }
        started_ = true;
        cursor_.setPosition(position);
        return cursor_;
    }
    bool started() const { return started_; }

private:
    QTextCursor cursor_;
    QTextCursor& shown_;
    int anchor_ = 0;
    int position_ = 0;
    bool started_ = false;
};

// The block break at the end of `block` removed; the block keeps its own format.
void JoinNext(Mend& mend, const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    QTextCursor& cursor = mend.at(block.position() + block.length() - 1);
    cursor.deleteChar();
    cursor.setBlockFormat(format);
}

// `count` characters moved from the end of `before` to the start of `after`, or from the start
// of `after` to the end of `before` when `count` is negative.
void MoveAcross(Mend& mend, const QTextBlock& after, int count) {
    const int joint = after.position() - 1;
    const int from = count > 0 ? joint - count : after.position();
    const int length = count > 0 ? count : -count;
    QTextCursor& cursor = mend.at(from);
    cursor.setPosition(from + length, QTextCursor::KeepAnchor);
    const QString moved = cursor.selectedText();
    cursor.removeSelectedText();
    cursor.setPosition(count > 0 ? joint - count + 1 : joint);
    cursor.insertText(moved);
}

// The line separator at `position`, at the start of `after` or at the end of the block before
// it, made the block break before `after`.
void SeparatorToBreak(Mend& mend, const QTextBlock& after, int position) {
    const QTextBlockFormat format = BlockFormat(after.blockFormat(), false);
    const int start = after.position() - (position < after.position() ? 1 : 0);
    QTextCursor& cursor = mend.at(position);
    cursor.deleteChar();
    cursor.setPosition(start);
    cursor.setBlockFormat(format);
}

// Mends the joint between `before` and `after`, which goes on from it. True when it moved.
bool MendJoint(Mend& mend, const QTextBlock& before, const QTextBlock& after) {
    const QString first = before.text();
    const QString second = after.text();
    if (first.isEmpty() || second.isEmpty()) {
        JoinNext(mend, before);
        return true;
    }
    if (second.front() == LineSeparator) {
        SeparatorToBreak(mend, after, after.position());
        return true;
    }
    if (first.back() == LineSeparator) {
        SeparatorToBreak(mend, after, after.position() - 2);
        return true;
    }
    if (const int spaces = LeadingSpaces(second); spaces > 0) {
        MoveAcross(mend, after, -spaces);
        return true;
    }
    if (const int start = WordStart(first, second); start >= 0) {
        MoveAcross(mend, after, int(first.size()) - start);
        return true;
    }
    return false;
}

} // namespace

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

bool AtJoint(const QTextCursor& cursor) {
    return cursor.atBlockEnd() && Continues(cursor.block().next());
}

bool NearJoint(const QTextCursor& cursor) {
    const QTextDocument& document = *cursor.document();
    const QTextBlock block = document.findBlock(cursor.selectionStart());
    if (block != document.findBlock(cursor.selectionEnd())) return true;
    const int start = cursor.selectionStart() - block.position();
    const int end = cursor.selectionEnd() - block.position();
    return (Continues(block) && start <= 1) ||
           (Continues(block.next()) && block.length() - 1 - end <= 1);
}

int TextPosition(const QTextDocument& document, int position) {
    int joints = 0;
    for (QTextBlock block = document.begin().next();
         block.isValid() && block.position() <= position; block = block.next())
        joints += Continues(block) ? 1 : 0;
    return position - joints;
}

int DocumentPosition(const QTextDocument& document, int textPosition) {
    int joints = 0;
    for (QTextBlock block = document.begin().next();
         block.isValid() && block.position() - joints - (Continues(block) ? 1 : 0) <= textPosition;
         block = block.next())
        joints += Continues(block) ? 1 : 0;
    return textPosition + joints;
}

bool MendJoints(QTextDocument& document, int from, int to, QTextCursor& shown) {
    Mend mend(document, shown);
    QTextCursor end(&document);
    end.setPosition(std::clamp(to, 0, document.characterCount() - 1));
    QTextBlock block = document.findBlock(std::clamp(from, 0, document.characterCount() - 1));
    if (block.previous().isValid()) block = block.previous();
    while (block.isValid() && block.position() <= end.block().position()) {
        const int at = block.position();
        const QTextBlock next = block.next();
        if (next.isValid() && Continues(next) && MendJoint(mend, block, next))
            block = document.findBlock(at);
        else
            block = next;
    }
    return mend.started();
}

} // namespace canterel
