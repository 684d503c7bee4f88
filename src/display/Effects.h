#pragma once

#include "display/TransitionRunner.h"

#include <QImage>
#include <QWidget>

namespace canterel {

// The preview box of the picture-details dialog: 112 x 80 pixels showing its picture, or the
// frames of a transition from it to the next one.
class TransitionPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit TransitionPreviewBox(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    // Shows the picture at once (its top-left 112 x 80 pixels), ending any transition.
    void SetPicture(QImage picture);
    // What the box shows now.
    const Surface& Screen() const { return screen_; }
    TransitionRunner& Runner() { return runner_; }

    // Plays the effect from the picture shown to `picture`, which the box then keeps.
    void Play(const QString& effect, const QString& direction, const QImage& picture, int speed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage pending_;
    Surface screen_;
    TransitionRunner runner_;
};

// Plays one transition in the box, from the picture it shows to `picture`, at speed 1 to 10. It
// returns at once; the box takes `picture` when the last frame has been shown.
void ShowTransition(const QString& effect, const QString& direction, TransitionPreviewBox& box,
                    const QImage& picture, int speed);

} // namespace canterel
