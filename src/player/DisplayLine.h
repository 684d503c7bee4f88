#pragma once

#include <QLabel>

namespace canterel {

// A short line of the player's display (bit rate, sample rate, MIDI tempo) written whole: where
// the desktop's font makes the text wider than its room, it is written smaller. Its room runs to
// the display's edge or, while the label after it on the line shows a text, to that label.
class DisplayLine : public QLabel {
    Q_OBJECT
public:
    DisplayLine(QWidget* parent, int rightEdge);
    void SetNext(const QLabel* next) { next_ = next; }

    // The pixels the text may take, and the font it is written in.
    int Room() const;
    QFont FittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rightEdge_;
    const QLabel* next_ = nullptr;
};

} // namespace canterel
