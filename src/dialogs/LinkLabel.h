#pragma once

#include <QLabel>

namespace canterel {

// A label that acts as a link: a click with the left button raises `clicked`, and with
// `handPointer` it shows the hand-shaped mouse pointer.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, bool handPointer, QWidget* parent = nullptr);

    // The link's look: its text colour and underline, each changed only when it differs.
    void SetLook(const QColor& colour, bool underline);
    QColor Colour() const;
    bool Underlined() const { return font().underline(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace canterel
