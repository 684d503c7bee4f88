#include "editor/LrcExport.h"

#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <cmath>

namespace canterel {
namespace {

// The time's decimal form with 15 significant digits, split at its point: the whole seconds and
// the digits after the point, trailing zeros dropped. The 15 digits hide a binary leftover (76.2
// is 76.2000000000000028) without rounding a digit the user can see; the fraction is then cut,
// never rounded. Times below 0, which neither format can hold, are taken as 0.
struct DecimalTime {
    qint64 wholeSeconds = 0;
    QString fraction;
};

DecimalTime SplitDecimal(double seconds) {
    if (!(seconds > 0)) return {};
    const int decimals = std::max(0, 14 - static_cast<int>(std::floor(std::log10(seconds))));
    const QString text = QString::number(seconds, 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    DecimalTime time{text.left(point).toLongLong(), point < 0 ? QString() : text.mid(point + 1)};
    while (time.fraction.endsWith(u'0')) time.fraction.chop(1);
    return time;
}

// The first `count` digits of a fraction, padded with zeros.
QString FractionDigits(const QString& fraction, int count) {
    return fraction.left(count).leftJustified(count, u'0');
}

QString TwoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

QString MinutesSeconds(qint64 wholeSeconds) {
    return TwoDigits(wholeSeconds / 60) + u':' + TwoDigits(wholeSeconds % 60);
}

} // namespace

QString FormatLrcLineTime(double seconds) {
    return MinutesSeconds(seconds > 0 ? static_cast<qint64>(platform::RoundHalfEven(seconds)) : 0);
}

QString FormatLrcTime(double seconds) {
    const DecimalTime time = SplitDecimal(seconds);
    return MinutesSeconds(time.wholeSeconds) + u'.' + FractionDigits(time.fraction, 2);
}

QString FormatKokTime(double seconds) {
    const DecimalTime time = SplitDecimal(seconds);
    return QString::number(time.wholeSeconds) + u',' + FractionDigits(time.fraction, 4);
}

QString ComposeLrc(const SyllableArray& syllables, LrcExportMode mode) {
    QString text;
    bool lineStart = true;
    for (int i = 1; i <= syllables.UpperBound(); ++i) {
        const Syllable& syllable = syllables[i];
        if (mode == LrcExportMode::LineTimes) {
            // Lines are joined by CR LF; the last needs none of its own.
            if (lineStart) text += (i > 1 ? QStringLiteral("\r\n[") : QStringLiteral("[")) +
                                   FormatLrcLineTime(syllable.Time) + u']';
            text += syllable.Text;
        } else {
            const QString time = FormatLrcTime(syllable.Time);
            text += lineStart ? u'[' + time + u']' : u'<' + time + u'>';
            text += syllable.Text;
            if (syllable.LineEnd) text += QStringLiteral("\r\n");
        }
        lineStart = syllable.LineEnd;
    }
    return text + QStringLiteral("\r\n");
}

QString ComposeKok(const SyllableArray& syllables) {
    QString text;
    for (int i = 1; i <= syllables.UpperBound(); ++i) {
        const Syllable& syllable = syllables[i];
        text += syllable.Text + u';' + FormatKokTime(syllable.Time) + u';';
        if (syllable.LineEnd) text += QStringLiteral("\r\n");
    }
    return text + QStringLiteral("\r\n");
}

} // namespace canterel
