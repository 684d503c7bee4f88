#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QTimer;

namespace canterel {

// A push button of any width and 20 pixels high, drawn from three slices per look (a left cap,
// a middle stretched to the width, a right cap) with its caption centred. It clicks on a mouse
// click or on Enter; the Left and Right arrow keys go on to the window that holds it.
class WinButton : public QWidget {
    Q_OBJECT
public:
    enum Look : qint16 { Focused = 0, Normal = 1, Hover = 2, Pressed = 3, Disabled = 4 };
    static constexpr int Height = 20;

    explicit WinButton(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    // Stores the caption and draws the normal look.
    void SetCaption(const QString& caption);
    // Kept for the host; the caption is written black, or grey when disabled, whatever it is.
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& colour) { foreColor_ = colour; }
    // The caption's font; the next drawing takes it.
    QFont Font() const { return font(); }
    void SetFont(const QFont& font) { setFont(font); }
    bool Enabled() const { return isEnabled(); }
    // Draws the normal look when enabled, the disabled look when not.
    void SetEnabled(bool on);

    // The look drawn last, what the button shows and the colour of its caption.
    Look CurrentLook() const { return look_; }
    const QImage& Face() const { return face_; }
    QColor CaptionColour() const { return captionColour_; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void draw(Look look);
    void drawRest() { draw(isEnabled() ? Normal : Disabled); }
    void watchPointer();

    std::array<QImage, 5> slices_; // per look: left cap, middle and right cap side by side
    QString caption_;
    QColor foreColor_;
    Look look_ = Normal;
    bool focused_ = false;
    QImage face_;
    QColor captionColour_;
    QTimer* Timer1;
};

} // namespace canterel
