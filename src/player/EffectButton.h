#pragma once

#include "core/PropertyBag.h"

#include <QWidget>

namespace canterel {

// A 24 x 24 pixel button showing one 20 x 20 icon of the skin's direction strip in a thin frame,
// raised when off and sunken when on. Every mouse press on an enabled button toggles it; the
// click that follows raises Click. A disabled button shows the grey icon in a raised frame and
// ignores the mouse.
class EffectButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int IconCount = 20;

    explicit EffectButton(QWidget* parent = nullptr);

    qint16 Sign() const { return sign_; }
    // Only an enabled button takes a new icon.
    void SetSign(qint16 sign);
    bool value() const { return value_; }
    // Redraws; raises no Click.
    void SetValue(bool value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint16 sign_ = 0;
    bool value_ = false;
};

} // namespace canterel
