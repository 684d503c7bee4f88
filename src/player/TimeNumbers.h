#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace canterel {

// The time display: one "mm:ss" text centred over a picture or a colour. The host writes the
// text; the control only remembers whether the host is to write the elapsed ("CURRENT") or the
// remaining time (any other style, shown with a leading "-"), and a left click switches the two.
class TimeNumbers : public QWidget {
    Q_OBJECT
public:
    explicit TimeNumbers(QWidget* parent = nullptr);

    QString Number() const { return number_; }
    // Stores the text and draws it when the control is wide enough for "00:00".
    void SetNumber(const QString& number);
    const QPixmap& Image() const { return image_; }
    void SetImage(const QPixmap& picture) { image_ = picture; }
    // Draws Number unless it is what was drawn last.
    void Draw();
    QString Style() const { return style_; }
    void SetStyle(const QString& style) { style_ = style; }
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& colour) { backColor_ = colour; }

    // What the display shows now.
    const QImage& Face() const { return face_; }
    // The text it drew last.
    const QString& Shown() const { return lastDrawn_; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void PopMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString number_ = QStringLiteral("00:00");
    QString style_ = QStringLiteral("CURRENT");
    QString lastDrawn_ = QStringLiteral("-1");
    QPixmap image_;
    QColor backColor_;
    QImage face_;
};

inline const QString ElapsedStyle = QStringLiteral("CURRENT");
inline const QString RemainingStyle = QStringLiteral("ELAPSED");

} // namespace canterel
