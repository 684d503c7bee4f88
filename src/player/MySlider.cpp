/*
 * Keeps a value and the place of a thumb on a track in step. The thumb's left edge runs from 0 to
 * travel(), the track's width less the thumb's. Values come from the host through setValue or
 * SetValue, from a click on the track, or from a drag of the thumb, whose mouse events arrive
 * through eventFilter. Except for setValue, which is silent, values leave through report, which
 * notes whose value it is before it emits Update.
 */
#include "player/MySlider.h"

#include "engine/PlaybackState.h"
#include "platform/text/LeadingNumber.h"
#include "player/Player.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace canterel {

MySlider::MySlider(QWidget* parent) : QWidget(parent), THUMB(new QLabel(this)) {
    THUMB->setObjectName(QStringLiteral("THUMB"));
    THUMB->installEventFilter(this);
}

// Only a slider that is not the volume one locks, so the volume can be changed during a recording.
bool MySlider::locked() const {
    return IsRecording && !volume_;
}

int MySlider::travel() const {
    return width() - THUMB->width();
}

int MySlider::ThumbLeft() const {
    return THUMB->x();
}

void MySlider::placeThumb(int left) {
    THUMB->move(left, THUMB->y());
}

void MySlider::DrawBalls() {
    // Under a parent that is no Player nothing is painted. The strip has 81 steps: a value of 0.5
    // lights floor(40.5) = 40.
    if (auto* player = qobject_cast<Player*>(parentWidget()))
        player->DrawVolumeBalls(static_cast<int>(std::floor(value_ * 81)));
}

void MySlider::SetValue(double value) {
    setValue(static_cast<float>(value));
    report(std::nullopt);
}

void MySlider::report(std::optional<quint64> subject) {
    // Stored before the signal, so that a handler of Update can ask HandSubject.
    reported_ = subject;
    emit Update(value_);
}

void MySlider::setValue(float value) {
    if (value == value_) return;
    value_ = value;
    placeThumbAtValue();
    if (volume_) DrawBalls();
}

// A value set before the track or the thumb had its size is placed again once they have it.
void MySlider::placeThumbAtValue() {
    // A held thumb stays with the pointer although value_ has changed. With a track of 200 and a
    // thumb of 20, a value of 0.25 puts the thumb at 45. The maximum with 0 covers a track still
    // narrower than its thumb.
    if (!dragging_) placeThumb(static_cast<int>(std::floor(std::max(0, travel()) * value_)));
}

void MySlider::SetSliderImage(const QPixmap& picture) {
    sliderImage_ = picture;
    if (picture.isNull()) return;
    resize(picture.size());
    update();
}

void MySlider::SetThumbImage(const QPixmap& picture) {
    thumbImage_ = picture;
    if (picture.isNull()) return;
    THUMB->setPixmap(picture);
    THUMB->resize(picture.size());
    // The new width changes travel(), so the same value now has another place.
    placeThumbAtValue();
}

void MySlider::paintEvent(QPaintEvent*) {
    if (sliderImage_.isNull()) return;
    QPainter(this).drawPixmap(0, 0, sliderImage_);
}

void MySlider::resizeEvent(QResizeEvent*) {
    placeThumbAtValue();
    emit Resize();
}

void MySlider::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (locked()) {
        emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
        return;
    }
    if (event->button() != Qt::LeftButton || width() <= 0) return;
    // The value is a share of the whole width, but the thumb is placed along travel(), which keeps
    // it under the pointer: x 50 of 200 gives 0.25, and a thumb of 20 then covers 45 to 64.
    value_ = static_cast<float>(at.x() / width());
    placeThumb(static_cast<int>(std::floor(travel() * value_)));
    report(subject_);
}

bool MySlider::eventFilter(QObject* watched, QEvent* event) {
    if (watched != THUMB) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        thumbPressed(static_cast<QMouseEvent&>(*event));
        // Handled events stop here; otherwise the label would pass them on to the track, which
        // would take them as clicks.
        return true;
    case QEvent::MouseMove:
        thumbMoved(static_cast<QMouseEvent&>(*event));
        return true;
    case QEvent::MouseButtonRelease:
        thumbReleased(static_cast<QMouseEvent&>(*event));
        return true;
    default:
        return false;
    }
}

void MySlider::thumbPressed(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    // Taken before the lock is checked, because thumbReleased looks at the lock only as it is at
    // the release.
    grabbedSubject_ = subject_;
    if (locked()) return;
    grabOffset_ = static_cast<int>(platform::RoundHalfEven(event.position().x()));
    dragging_ = true;
}

void MySlider::thumbMoved(const QMouseEvent& event) {
    const double x = event.position().x();
    // x is relative to the thumb, so it returns to the grab offset once the thumb has caught up. A
    // thumb at 40 grabbed at 5 with the pointer now at 12 moves to 47. Without travel the division
    // below would be by zero.
    if (!dragging_ || x == grabOffset_ || travel() <= 0) return;
    int left = static_cast<int>(platform::RoundHalfEven(THUMB->x() - (grabOffset_ - x)));
    left = std::clamp(left, 0, travel());
    value_ = static_cast<float>(left) / static_cast<float>(travel());
    placeThumb(left);
    if (!volume_) return;
    DrawBalls();
    report(grabbedSubject_);
}

// Any button's release ends the drag; the left one's reports, also after another button ended
// the drag.
void MySlider::thumbReleased(const QMouseEvent& event) {
    dragging_ = false;
    if (locked() || event.button() != Qt::LeftButton) return;
    report(grabbedSubject_);
}

void MySlider::CancelDrag() {
    // The hold must be over first, since placeThumbAtValue leaves a held thumb alone.
    if (!std::exchange(dragging_, false)) return;
    placeThumbAtValue();
}

} // namespace canterel
