#pragma once

#include "core/PropertyBag.h"
#include "editor/UpDownModel.h"

#include <QString>

namespace canterel {

// What the offset spin box holds: a signed offset in seconds, -59 to 59, two decimals, and how
// its plus and minus buttons with their auto-repeat step it. Each step raises Change.
class OffsetModel {
public:
    static constexpr double Limit = 59;
    static constexpr int RepeatInterval = 60; // ms between auto-repeat ticks

    double value() const { return value_; }
    // Clamped to -59..59 and rounded to two decimals (halves to even).
    void setValue(double value);
    double oldValue = 0;

    // The shown text: "-" or a blank, then the magnitude with at least two whole digits and two
    // decimals in the user's decimal separator (" 00,50", "-01,25").
    QString FormatValue() const;

    // A press with the left button on plus (Up) or minus (Down); other buttons do nothing.
    bool Press(SpinDirection direction, Qt::MouseButton button);
    bool Tick();
    void Release() { repeating_ = false; }
    bool Repeating() const { return repeating_; }

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

private:
    double value_ = 0;
    bool repeating_ = false;
    SpinDirection direction_ = SpinDirection::Up;
    qint32 ticks_ = 0;
};

} // namespace canterel
