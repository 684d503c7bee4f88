/*
 * Turns a typed time into seconds by splitting off the sign, then the fraction, then the minutes,
 * and adding the parts up. Reading stops quietly at the first character that is no digit.
 */
#include "lyrics/EditorTime.h"

namespace canterel {
namespace {

// The value of the digits a text begins with; 0 without any.
double leadingDigits(QStringView text) {
    double value = 0;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (!c.isDigit() || c.unicode() > '9') break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "450" -> 0.45, "5" -> 0.5, "05" -> 0.05: the digits after the separator.
double fractionDigits(QStringView text) {
    double value = 0;
    double scale = 0.1;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9') break;
        value += (c.unicode() - '0') * scale;
        scale /= 10;
    }
    return value;
}

} // namespace

double ParseEditorTime(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    if (rest.startsWith(u'-')) {
        negative = true;
        rest = rest.mid(1).trimmed();
    }
    // A comma wins over a point, so "1.234,5" splits at the comma and gives 1.5.
    qsizetype separator = rest.lastIndexOf(u',');
    if (separator < 0) separator = rest.lastIndexOf(u'.');
    const QStringView whole = separator < 0 ? rest : rest.left(separator);
    const double fraction = separator < 0 ? 0 : fractionDigits(rest.mid(separator + 1));
    const qsizetype colon = whole.indexOf(u':');
    // "01:02,5" gives 1 * 60 + 2, and the fraction makes it 62.5.
    double seconds = colon < 0 ? leadingDigits(whole)
                               : leadingDigits(whole.left(colon)) * 60 + leadingDigits(whole.mid(colon + 1));
    seconds += fraction;
    return negative ? -seconds : seconds;
}

} // namespace canterel
