#pragma once

#include "core/PropertyBag.h"

#include <QString>
#include <QtGlobal>

namespace canterel {

enum class SpinDirection { Up, Down };

// What the time spin box holds and how its buttons, auto-repeat and typing change it; the
// Up_Down control draws it. Every operation that changes the value on the user's behalf answers
// whether the control raises its Change notification.
class UpDownModel {
public:
    static inline const QString Normal = QStringLiteral("Normal");
    static inline const QString SubRip = QStringLiteral("SubRip");
    static inline const QString MicroDVD = QStringLiteral("MicroDVD");
    static constexpr int RepeatInterval = 60; // ms between auto-repeat ticks

    UpDownModel();

    double value() const { return value_; }
    // Clamped to min (and max when max > 0), whole in "MicroDVD"; the text follows.
    void setValue(double value);
    const QString& Text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    const QString& TimeFormat() const { return timeFormat_; }
    void setTimeFormat(const QString& format);

    qint16 MaxLength = 0; // longest typed text in "Normal"; 0 for no limit
    bool Limited = false; // "SubRip" without the minutes
    qint32 BackColor = 0xFFFFFF;
    qint32 oldValue = 0; // the value before the last step, whole
    bool Enabled = true;
    qint32 max = 0; // 0: no upper bound
    qint32 min = 0;

    // Typing is possible in "Normal" and "SubRip", as loading decided.
    bool Editable() const { return editable_; }

    // A mouse press on a button: the down button answers the left button only.
    bool Press(SpinDirection direction, Qt::MouseButton button);
    // One auto-repeat tick while a button is held.
    bool Tick();
    void Release() { repeating_ = false; }
    bool Repeating() const { return repeating_; }

    // Whether a typed character goes into a field that holds `fieldLength` characters.
    bool AcceptsCharacter(QChar c, int fieldLength);
    // A key came up: a typed number not above max becomes the value. `fieldText` is what the
    // field holds; on a change Text() holds the value's text for the field.
    bool KeyReleased(const QString& fieldText);
    void FocusLost() { typed_ = false; }
    // "SubRip": the field's text was committed (Enter, or the focus left). A time that differs
    // from the value's text becomes the value (clamped); anything else puts the value's text
    // back. On a change Text() holds the new text.
    bool TimeEntered(const QString& fieldText);

    // The settings the control keeps with its host window.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

private:
    void ShowValue();
    bool step(double amount);
    bool subRip() const { return timeFormat_ == SubRip; }

    double value_ = 0;
    QString text_;
    QString timeFormat_;
    bool editable_ = false;
    bool repeating_ = false;
    bool typed_ = false;
    SpinDirection direction_ = SpinDirection::Up;
    qint32 ticks_ = 0;
};

} // namespace canterel
