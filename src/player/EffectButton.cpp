/*
 * A fixed-size toggle that draws a bevelled square with one icon cut from a shared picture strip.
 * A press flips its value, and a release inside the button reports the click. Sign, value and
 * enabled state can be stored in a property bag and read back, and each change asks for a repaint.
 */
#include "player/EffectButton.h"

#include "ui/SkinPictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace canterel {
namespace {

constexpr int IconSize = 20;

// The strip with its magenta made see-through: icons in colour on the top row, grey below.
const QImage& directionStrip() {
    // Loaded at the first use and kept for all buttons.
    static const QImage strip = [] {
        // In this format each pixel is one 32-bit QRgb, which the loop below reads and writes
        // directly.
        QImage image = LoadSkinPart(QStringLiteral("direction-strip")).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFF00FF) line[x] = 0;
        }
        return image;
    }();
    return strip;
}

} // namespace

EffectButton::EffectButton(QWidget* parent) : QWidget(parent) {
    setFixedSize(24, 24);
}

void EffectButton::SetSign(qint16 sign) {
    // A disabled button keeps its icon; ReadProperties sets sign_ directly, so a stored sign is
    // loaded in either state.
    if (!isEnabled()) return;
    sign_ = sign;
    update();
}

void EffectButton::SetValue(bool value) {
    value_ = value;
    update();
}

void EffectButton::SetEnabled(bool enabled) {
    setEnabled(enabled);
    update();
}

void EffectButton::ReadProperties(const PropertyBag& bag) {
    sign_ = static_cast<qint16>(bag.ReadProperty(QStringLiteral("Sign"), 0).toInt());
    value_ = bag.ReadProperty(QStringLiteral("Value"), false).toBool();
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    update();
}

void EffectButton::WriteProperties(PropertyBag& bag) const {
    // The last arguments match the defaults ReadProperties gives for the same names; change them
    // together.
    bag.WriteProperty(QStringLiteral("Value"), value_, false);
    bag.WriteProperty(QStringLiteral("Sign"), static_cast<int>(sign_), 0);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
}

void EffectButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    // A disabled button is drawn raised even while its value is true.
    const bool sunken = isEnabled() && value_;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    p.setPen(sunken ? dark : light);
    p.drawLine(0, 0, 23, 0);
    p.drawLine(0, 0, 0, 23);
    p.setPen(sunken ? light : dark);
    p.drawLine(0, 23, 23, 23);
    p.drawLine(23, 0, 23, 23);
    // A sign outside the strip leaves the bare button with its edges.
    if (sign_ < 0 || sign_ >= IconCount) return;
    const QImage& strip = directionStrip();
    const int row = isEnabled() ? 0 : IconSize;
    // Sign 3 takes the columns from 60 to 79, from row 0 when enabled and from row 20 when
    // disabled. The offset of 2 centres the 20-pixel icon in the 24-pixel button.
    p.drawImage(QPoint(2, 2), strip, QRect(sign_ * IconSize, row, IconSize, IconSize));
}

void EffectButton::mousePressEvent(QMouseEvent*) {
    if (!isEnabled()) return;
    // The value flips on the press, so a Click handler, called at the release, already sees the
    // new one.
    SetValue(!value_);
}

void EffectButton::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled() && rect().contains(event->position().toPoint())) emit Click();
}

} // namespace canterel
