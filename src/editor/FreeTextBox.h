#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <functional>

namespace canterel {

// Lyrics of any size in a text box, shown and read back exactly. The box lays each of its blocks
// out whole, and the layout of one grows faster than its length (a line of a million characters
// held the box for seconds), while every block costs the box time and memory of its own (a
// million short lines held it for seconds too). So the box keeps its text in blocks of a few
// thousand characters: short lines share a block, parted by line separators, which the box shows
// and reads as line breaks; a line too long for one block goes on in the next, and that block
// carries a mark in its format, not in its text, that the break before it is not the text's own.
// The box wraps at its width, and a long line is cut after a space where it can be, so the cut
// looks like a wrap, if one that may come before the box's edge (where the wrap falls depends on
// the width, and moving a cut is an edit of the document, which its undo history would keep);
// after an edit a cut that stands inside a word, before a space or beside an empty block moves
// to where the line may wrap, in the edit's step of the history. The cursor never rests on a
// cut: a key moves it one character of the text across it, and a selection holds the characters
// the host sees. A line break typed, pasted or committed by an input method, a deletion and a copy
// act on the text the host sees, whatever cut they meet.
class FreeTextBox : public QPlainTextEdit {
public:
    explicit FreeTextBox(QWidget* parent = nullptr);

    // `text` (lines parted by "\n", "\r\n" or "\r") in the box, with nothing to undo.
    void setFreeText(QString text);

    // The text of the box, lines parted by "\n", as it was shown and then edited.
    QString freeText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Where the cursor goes when a move leaves it on a cut: past it, or to the character before
    // it for a move back and for a move to a line's end that the cut ends after a space.
    enum class Landing { Past, Back, LineEnd };
    // The edits a key makes that the box makes itself beside a cut.
    enum class Edit { None, Type, LineBreak, DeleteBack, DeleteWordBack, Delete, DeleteWord };

    static Landing landingOf(const QKeyEvent& event);
    static Edit editOf(const QKeyEvent& event);
    QString textBetween(int from, int to) const;
    bool editAtCut(const QKeyEvent& event);
    void editBesideCut(const std::function<void(QTextCursor&)>& edit);
    void leaveCut();
    void noteChange(int position, int added);
    void forgetChanges();
    bool mendBetween(QTextCursor& cursor, int from, int to);
    void mendCuts();

    Landing landing_ = Landing::Past;
    // The part of the document changed since the cuts were last mended; none when from > to.
    int changedFrom_ = 1;
    int changedTo_ = 0;
    bool mending_ = false;
};

} // namespace canterel
