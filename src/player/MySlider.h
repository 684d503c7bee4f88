#pragma once

#include <QPixmap>
#include <QWidget>
#include <optional>

class QLabel;

namespace canterel {

// A picture track with a thumb the user drags along it; its value (0 left end .. 1 right end)
// is the thumb's relative place. With `Volume` on it also paints the player's volume balls and
// reports every step of a drag; otherwise it reports once, on release, and is locked while a
// voice recording runs.
class MySlider : public QWidget {
    Q_OBJECT
public:
    explicit MySlider(QWidget* parent = nullptr);

    // Paints the volume balls of the player that holds the slider for the current value.
    void DrawBalls();
    // Sets the value and reports it (Update), also when it did not change.
    void SetValue(double value);
    float value() const { return value_; }
    // Moves the thumb; reports nothing.
    void setValue(float value);

    const QPixmap& SliderImage() const { return sliderImage_; }
    // The track; the control takes its size.
    void SetSliderImage(const QPixmap& picture);
    const QPixmap& ThumbImage() const { return thumbImage_; }
    void SetThumbImage(const QPixmap& picture);
    bool Volume() const { return volume_; }
    void SetVolume(bool on) { volume_ = on; }

    // What the value describes (the position bar: the song whose place it shows); 0 for nothing.
    void SetSubject(quint64 subject) { subject_ = subject; }
    // While Update is handled: what the value reported belongs to. A value the hand gave belongs
    // to what the slider described when the hand took it (the click, or the press that began
    // the drag); one set by SetValue to whatever the host has now (none).
    std::optional<quint64> HandSubject() const { return reported_; }

    // Whether the user holds the thumb.
    bool Dragging() const { return dragging_; }
    // Ends the user's hold of the thumb: what it was moving is gone. The thumb goes to the value;
    // its release still reports, for what the hand took.
    void CancelDrag();
    // The thumb's left edge, in the control's pixels.
    int ThumbLeft() const;

signals:
    // The user moved the slider, or SetValue was called.
    void Update(float value);
    // A click on the track that the recording lock refused.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool locked() const;
    int travel() const;
    void placeThumb(int left);
    void placeThumbAtValue();
    void thumbPressed(const QMouseEvent& event);
    void thumbMoved(const QMouseEvent& event);
    void thumbReleased(const QMouseEvent& event);
    void report(std::optional<quint64> subject);

    QPixmap sliderImage_;
    QPixmap thumbImage_;
    bool volume_ = false;
    float value_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0;
    quint64 subject_ = 0;
    quint64 grabbedSubject_ = 0;
    std::optional<quint64> reported_;
    QLabel* THUMB;
};

} // namespace canterel
