#include "editor/LrcExport.h"

#include <cmath>

namespace canterel {
namespace {

qint64 WholeMilliseconds(double seconds) {
    const double ms = std::nearbyint(seconds * 1000.0);
    return ms > 0 ? static_cast<qint64>(ms) : 0;
}

// Whole units of `ms` / `unit`, an exact half to the even neighbour.
qint64 RoundedDivision(qint64 ms, qint64 unit) {
    qint64 whole = ms / unit;
    const qint64 twiceRest = 2 * (ms % unit);
    if (twiceRest > unit || (twiceRest == unit && whole % 2 == 1)) ++whole;
    return whole;
}

QString TwoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

QString MinutesSeconds(qint64 wholeSeconds) {
    return TwoDigits(wholeSeconds / 60) + u':' + TwoDigits(wholeSeconds % 60);
}

} // namespace

QString FormatLrcLineTime(double seconds) {
    return MinutesSeconds(RoundedDivision(WholeMilliseconds(seconds), 1000));
}

QString FormatLrcTime(double seconds) {
    const qint64 ms = WholeMilliseconds(seconds);
    return MinutesSeconds(ms / 1000) + u'.' + TwoDigits(ms % 1000 / 10);
}

QString FormatKokTime(double seconds) {
    const qint64 ms = WholeMilliseconds(seconds);
    return QString::number(ms / 1000) + u',' + QStringLiteral("%1").arg(ms % 1000, 3, 10, QChar(u'0')) +
           u'0';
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
