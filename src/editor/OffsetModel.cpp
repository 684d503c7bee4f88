/*
 * Keeps a clamped two-decimal offset and steps it finely on a press, then coarsely while the
 * button stays held.
 */
#include "editor/OffsetModel.h"

#include "platform/text/LeadingNumber.h"

#include <QLocale>
#include <cmath>

namespace canterel {

void OffsetModel::setValue(double value) {
    value = qBound(-Limit, value, Limit);
    value_ = platform::RoundHalfEven(value, 2);
    // Negative zero compares equal to 0, so this replaces it with plain 0.
    if (value_ == 0) value_ = 0; // no "-0"
}

QString OffsetModel::FormatValue() const {
    const double magnitude = std::abs(value_);
    QString digits = QString::number(magnitude, 'f', 2);
    // The test looks for ".", so it must run before the locale's separator goes in: 0.5 gives
    // "0.50", then "00.50".
    if (digits.indexOf(QLatin1Char('.')) < 2) digits.prepend(QLatin1Char('0'));
    digits.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return (value_ < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

bool OffsetModel::Press(SpinDirection direction, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return false;
    oldValue = value_;
    setValue(value_ + (direction == SpinDirection::Up ? 0.01 : -0.01));
    ticks_ = 0;
    direction_ = direction;
    repeating_ = true;
    return true;
}

bool OffsetModel::Tick() {
    if (!repeating_) return false;
    ++ticks_;
    oldValue = value_;
    bool changed = false;
    // The press itself moved 0.01; ticks 1 to 3 only wait, and from the fourth on each tick moves
    // 0.1.
    if (ticks_ >= 4) {
        setValue(value_ + (direction_ == SpinDirection::Up ? 0.1 : -0.1));
        changed = true;
    }
    // Stops the count growing during a long hold while keeping it above the threshold of 4.
    if (ticks_ > 35) ticks_ = 35;
    return changed;
}

void OffsetModel::ReadProperties(const PropertyBag& bag) {
    value_ = bag.ReadProperty(QStringLiteral("Value"), 0.0).toDouble();
    oldValue = bag.ReadProperty(QStringLiteral("OldValue"), 0.0).toDouble();
}

void OffsetModel::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Value"), value_, 0.0);
    bag.WriteProperty(QStringLiteral("OldValue"), oldValue, 0.0);
}

} // namespace canterel
