#pragma once

#include <QLabel>

class QTimer;

namespace canterel {

// A line of the player's display that can show a long text whole: rolling, a text wider than the
// line runs through it from right to left, over and over, resting a moment at its start each
// time, so that a host across the room reads all of it. Still, it is a plain label.
class RollingLine : public QLabel {
    Q_OBJECT
public:
    explicit RollingLine(QWidget* parent);

    // Shows `text` whole: rolling when it is wider than the line, still when it fits.
    void Roll(const QString& text);
    // Shows `text` as it is, still.
    void SetStill(const QString& text);
    bool Rolling() const;
    // How far the text has run, in pixels.
    int Offset() const { return offset_; }
    // One whole run of the text, its rest included, in milliseconds; 0 while still.
    int RunMs() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();
    // The pixels of one run: the text and the gap before it comes round again.
    int runLength() const;

    QTimer* timer_;
    int textWidth_ = 0;
    int offset_ = 0;
    int rest_ = 0;
};

} // namespace canterel
