#pragma once

#include <QStringView>

namespace canterel::platform {

// The leading number of a text, as every reader of the program's own texts takes it: blanks,
// tabs and line feeds are skipped wherever they stand; then an optional sign, digits, at most
// one "." and an optional exponent, up to the first character that cannot continue the number.
// "&H" and "&O" begin hexadecimal and octal numbers. A text without a number gives 0. The user's
// locale plays no part.
double LeadingNumber(QStringView text);

// Whole numbers round half to even (2.5 -> 2, 3.5 -> 4), as the program's conversions do.
double RoundHalfEven(double value, int decimals = 0);
// The whole number nearest `value`, halves to the even one, for a place on the screen.
int RoundToInt(double value);

// LeadingNumber rounded half to even; false when it lies outside minimum..maximum.
bool LeadingInteger(QStringView text, qint64 minimum, qint64 maximum, qint64& out);

} // namespace canterel::platform
