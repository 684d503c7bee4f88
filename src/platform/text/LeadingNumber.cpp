/*
 * Reads a number from the start of a text and rounds numbers half to even. The text is first
 * stripped of blanks and cut to a bounded length, then either read digit by digit as hexadecimal
 * or octal, or measured as a decimal number and handed to strtod. The integer reader builds on
 * both parts and adds a range check.
 */
#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace canterel::platform {
namespace {

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text without the characters the rule skips, as Latin-1 (no digit lies outside it).
std::string compact(QStringView text) {
    std::string out;
    out.reserve(std::min<qsizetype>(text.size(), 400));
    for (QChar c : text) {
        if (isSkipped(c)) continue;
        // Characters beyond ASCII become 0x7F, which is no digit, sign or letter and so ends the
        // number.
        out.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f');
        if (out.size() >= 400) // a number never needs more; huge texts stay cheap
            break;
    }
    return out;
}

double radixNumber(const std::string& s, size_t pos, int radix) {
    double value = 0;
    for (; pos < s.size(); ++pos) {
        // A character that is no digit of the radix yields a value of at least the radix, which
        // ends the loop: "&O179" reads 1 and 7, stops at 9 and gives 15.
        const int digit = std::isdigit(static_cast<unsigned char>(s[pos]))
                              ? s[pos] - '0'
                              : (radix == 16 && std::isxdigit(static_cast<unsigned char>(s[pos]))
                                     ? std::tolower(static_cast<unsigned char>(s[pos])) - 'a' + 10
                                     : radix);
        if (digit >= radix) break;
        value = value * radix + digit;
    }
    return value;
}

size_t skipDigits(const std::string& s, size_t pos) {
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
        ++pos;
    return pos;
}

} // namespace

double LeadingNumber(QStringView text) {
    const std::string s = compact(text);
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (kind == 'H') return radixNumber(s, 2, 16);
        if (kind == 'O') return radixNumber(s, 2, 8);
        return 0;
    }
    size_t pos = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const size_t digitsStart = pos;
    pos = skipDigits(s, pos);
    // Digits on either side of the point suffice: ".5" and "5." are numbers, "-" and "." are not.
    bool anyDigit = pos > digitsStart;
    if (pos < s.size() && s[pos] == '.') {
        const size_t fraction = pos + 1;
        pos = skipDigits(s, fraction);
        anyDigit = anyDigit || pos > fraction;
    }
    if (!anyDigit) return 0;
    size_t end = pos;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E' || s[pos] == 'd' || s[pos] == 'D')) {
        size_t exp = pos + 1;
        if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) ++exp;
        const size_t expDigits = skipDigits(s, exp);
        // An exponent counts only with digits of its own, so "2e+" stays 2.
        if (expDigits > exp) end = expDigits;
    }
    std::string number = s.substr(0, end);
    for (char& c : number) {
        // strtod does not take "d" as an exponent sign: "1D3" is passed on as "1e3" and gives
        // 1000.
        if (c == 'd' || c == 'D') c = 'e';
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as "1e999", gives 0 instead of infinity.
    return std::isfinite(value) ? value : 0;
}

double RoundHalfEven(double value, int decimals) {
    if (decimals <= 0) return std::nearbyint(value);
    const double scale = std::pow(10.0, decimals);
    // With two decimals 0.125 becomes 12.5, rounds to 12 and gives 0.12.
    return std::nearbyint(value * scale) / scale;
}

int RoundToInt(double value) {
    return static_cast<int>(RoundHalfEven(value));
}

bool LeadingInteger(QStringView text, qint64 minimum, qint64 maximum, qint64& out) {
    const double value = RoundHalfEven(LeadingNumber(text));
    // On failure `out` keeps its former value.
    if (value < static_cast<double>(minimum) || value > static_cast<double>(maximum)) return false;
    out = static_cast<qint64>(value);
    return true;
}

} // namespace canterel::platform
