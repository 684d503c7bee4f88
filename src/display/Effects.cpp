/*
 * Shows a still picture in a fixed-size box and plays transitions to the next one. Play keeps the
 * target in pending_ and gives runner_ a plan made with screen_; on Finished, SetPicture makes the
 * target the current picture. Painting only copies screen_.
 */
#include "display/Effects.h"

#include <QPainter>

namespace canterel {

TransitionPreviewBox::TransitionPreviewBox(QWidget* parent)
    : QWidget(parent), screen_(PreviewWidth, PreviewHeight), runner_(this) {
    setFixedSize(PreviewWidth, PreviewHeight);
    connect(&runner_, &TransitionRunner::Finished, this, [this] { SetPicture(pending_); });
}

// Taken by value because callers here pass pending_, which is cleared before screen_ is built from
// the argument.
void TransitionPreviewBox::SetPicture(QImage picture) {
    runner_.Cancel();
    picture_ = picture;
    pending_ = QImage();
    // Unscaled, black where the picture is smaller than the box.
    screen_ = picture.isNull() ? Surface(PreviewWidth, PreviewHeight)
                               : Surface(picture.copy(0, 0, PreviewWidth, PreviewHeight));
    update();
}

void TransitionPreviewBox::Play(const QString& effect, const QString& direction,
                                const QImage& picture, int speed) {
    // A preview asked for while another runs starts from that one's end.
    if (runner_.Running()) SetPicture(pending_);
    // Must come after SetPicture above, which empties pending_.
    pending_ = picture;
    runner_.Play(PreparePreview(effect, direction, picture_, picture, screen_, speed),
                 [this] { update(); }, 0);
}

void TransitionPreviewBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, screen_.image());
}

void ShowTransition(const QString& effect, const QString& direction, TransitionPreviewBox& box,
                    const QImage& picture, int speed) {
    box.Play(effect, direction, picture, speed);
}

} // namespace canterel
