/*
 * Holds a number, the text that shows it and the state of a held button or of typing in progress.
 * Steps, repeat ticks and typed input all end in setValue, which clamps the number and rebuilds
 * the text, so the two agree afterwards. Press starts a repeat that Tick carries on until Release,
 * and AcceptsCharacter marks typing that KeyReleased then turns into a value. Loading also decides
 * whether the field can be typed in.
 */
#include "editor/UpDownModel.h"

#include "core/TimeHelpers.h"
#include "lyrics/EditorTime.h"
#include "platform/text/LeadingNumber.h"

#include <QLocale>
#include <QRegularExpression>

namespace canterel {
namespace {

constexpr qint32 DefaultBackColor = 10072511;
// The space makes this differ from all three format names of the class. A control left at this
// default shows a plain number, steps by 1, takes no typing and does not round its value.
const QString StoredDefaultFormat = QStringLiteral("Micro DVD");

qint32 whole(double value) {
    return static_cast<qint32>(platform::RoundHalfEven(value));
}

// A typed time: "mm:ss,fff" as the box shows it, or plain seconds ("75,5"); a "." may stand for
// the ",". Anything else is no time.
bool isTypedTime(const QString& text) {
    // With minutes the seconds stop at 59, so "1:75" fails while "1:5" passes; without them any
    // count passes, such as "75,5".
    static const QRegularExpression time(
        QStringLiteral("^\\s*(\\d+:[0-5]?\\d|\\d+)([,.]\\d*)?\\s*$"));
    return time.match(text).hasMatch();
}

bool isTimeCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u':' || c == u',' || c == u'.';
}

QString generalNumber(double value) {
    QLocale locale;
    // Without this, 1234 could be shown with a separator, and the digit loop in KeyReleased would
    // stop at it and read 1.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

} // namespace

UpDownModel::UpDownModel() {
    // An empty bag gives each setting its default. The colour has to follow, as this call sets it
    // too.
    ReadProperties(PropertyBag());
    BackColor = 0xFFFFFF; // a new control is white until its host stores a colour
}

void UpDownModel::setValue(double value) {
    // The upper bound is applied last, so it wins if min is above a positive max. Both bounds are
    // whole, so the rounding afterwards cannot leave the range.
    if (value < min) value = min;
    if (max > 0 && value > max) value = max;
    value_ = timeFormat_ == MicroDVD ? platform::RoundHalfEven(value) : value;
    ShowValue();
}

// Only the text is redone: the value is not rounded anew, and editable_ stays as the last
// ReadProperties set it.
void UpDownModel::setTimeFormat(const QString& format) {
    timeFormat_ = format;
    ShowValue();
}

void UpDownModel::ShowValue() {
    if (subRip()) {
        if (value_ == 0)
            text_ = Limited ? QStringLiteral("00,000") : QStringLiteral("00:00,000");
        else
            text_ = FormatTimeMs(value_, Limited);
    } else {
        text_ = generalNumber(value_);
    }
}

bool UpDownModel::step(double amount) {
    setValue(value_ + amount);
    return true;
}

bool UpDownModel::Press(SpinDirection direction, Qt::MouseButton button) {
    if (!Enabled) return false;
    if (direction == SpinDirection::Down && button != Qt::LeftButton) return false;
    oldValue = whole(value_);
    const double unit = subRip() ? 0.01 : 1;
    bool changed = false;
    if (direction == SpinDirection::Up)
        changed = step(unit);
    else if (value_ > min)
        changed = step(-unit);
    // The repeat counter starts again with each accepted press, also when a down press at min
    // changed nothing.
    ticks_ = 0;
    direction_ = direction;
    repeating_ = true;
    return changed;
}

bool UpDownModel::Tick() {
    if (!repeating_) return false;
    ++ticks_;
    oldValue = whole(value_);
    const double sign = direction_ == SpinDirection::Up ? 1 : -1;
    if (!subRip()) {
        // For numbers, ticks 1 to 3 only wait, 4 to 19 step by 1 and later ones by 10. At 60 ms a
        // tick, the first repeat comes after 240 ms and the large steps after 1.2 seconds.
        if (ticks_ < 4) return false;
        return step(sign * (ticks_ < 20 ? 1 : 10));
    }
    bool changed = false;
    // Times wait four ticks, then move by 0.01 up to tick 23 and by 0.1 from tick 24.
    if (ticks_ >= 5 && (direction_ == SpinDirection::Up || value_ > min))
        changed = step(sign * (ticks_ < 24 ? 0.01 : 0.1));
    // 35 lies beyond 24, so the fast step goes on while the counter stops growing.
    if (ticks_ > 35) ticks_ = 35;
    return changed;
}

bool UpDownModel::AcceptsCharacter(QChar c, int fieldLength) {
    if (!editable_) return false;
    const bool backspace = c == QChar(8);
    if (subRip()) return backspace || isTimeCharacter(c); // taken over by TimeEntered
    if (MaxLength >= 1 && fieldLength >= MaxLength && !backspace) return false;
    if (!backspace && !(c >= u'0' && c <= u'9')) return false;
    // Only an accepted digit or backspace in a number field sets this, so the release of an arrow
    // key does not make KeyReleased read the field.
    typed_ = true;
    return true;
}

bool UpDownModel::KeyReleased(const QString& fieldText) {
    if (!typed_) return false;
    typed_ = false;
    double number = 0;
    // Reads the leading digits only: "12a3" gives 12 and an empty field 0. A double takes long
    // input without integer overflow.
    for (const QChar c : fieldText) {
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c.unicode() - '0');
    }
    // Too large a number leaves value and field alone: with max 50, typing "57" keeps the 5 taken
    // after the first digit.
    if (max > 0 && number > max) return false;
    setValue(number);
    return true;
}

bool UpDownModel::TimeEntered(const QString& fieldText) {
    // Leaving an untouched field must not count as a change, so equal text is never parsed.
    if (!subRip() || fieldText == text_) return false;
    if (!isTypedTime(fieldText)) {
        ShowValue(); // the field shows the value it holds again
        return false;
    }
    setValue(ParseEditorTime(fieldText.trimmed()));
    return true;
}

void UpDownModel::ReadProperties(const PropertyBag& bag) {
    // Stored directly, since setValue would clamp against limits that are read only further down.
    value_ = bag.ReadProperty(QStringLiteral("Value"), 0.0).toDouble();
    BackColor = bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toInt();
    oldValue = bag.ReadProperty(QStringLiteral("OldValue"), 0).toInt();
    Enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    text_ = bag.ReadProperty(QStringLiteral("Text"), QString()).toString();
    max = bag.ReadProperty(QStringLiteral("Max"), 0).toInt();
    min = bag.ReadProperty(QStringLiteral("Min"), 0).toInt();
    Limited = bag.ReadProperty(QStringLiteral("Limited"), false).toBool();
    MaxLength = static_cast<qint16>(bag.ReadProperty(QStringLiteral("MaxLength"), 0).toInt());
    timeFormat_ = bag.ReadProperty(QStringLiteral("TimeFormat"), StoredDefaultFormat).toString();
    ShowValue();
    // A number is typed digit by digit, a time as a whole; a "MicroDVD" count only steps.
    editable_ = timeFormat_ == Normal || timeFormat_ == SubRip;
}

// The defaults repeat those in ReadProperties; change them in pairs, or a setting may load
// differently from how it was saved.
void UpDownModel::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Value"), value_, 0.0);
    bag.WriteProperty(QStringLiteral("BackColor"), BackColor, DefaultBackColor);
    bag.WriteProperty(QStringLiteral("OldValue"), oldValue, 0);
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled, true);
    bag.WriteProperty(QStringLiteral("Text"), text_, QString());
    bag.WriteProperty(QStringLiteral("Limited"), Limited, false);
    bag.WriteProperty(QStringLiteral("MaxLength"), static_cast<int>(MaxLength), 0);
    bag.WriteProperty(QStringLiteral("Max"), max, 0);
    bag.WriteProperty(QStringLiteral("Min"), min, 0);
    bag.WriteProperty(QStringLiteral("TimeFormat"), timeFormat_, StoredDefaultFormat);
}

} // namespace canterel
