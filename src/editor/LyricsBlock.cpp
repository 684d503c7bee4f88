/*
 * Writes timed syllables as the lyrics block, each text after its time in brackets.
 * ComposeLyricsBlock has FormatBlockTime write each time with the caller's decimal separator.
 */
#include "editor/LyricsBlock.h"

#include <cmath>

namespace canterel {

QString FormatBlockTime(double seconds, QChar separator) {
    // In whole thousandths, so that no binary leftover reaches the text.
    const qint64 thousandths = static_cast<qint64>(std::nearbyint(seconds * 1000.0));
    // The sign is taken off before the division: -0.15 becomes 150 thousandths, then "-0" and
    // "150", cut to "-0.15".
    const qint64 magnitude = thousandths < 0 ? -thousandths : thousandths;
    QString text = thousandths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 1000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QChar(u'0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty()) text += separator + fraction;
    return text;
}

QString ComposeLyricsBlock(const SyllableArray& syllables, QChar separator) {
    QString block = QStringLiteral("%1\r\n").arg(QLatin1StringView(LyricsBlockStart));
    const int last = syllables.UpperBound();
    for (int i = 1; i <= last; ++i) {
        const Syllable& syllable = syllables[i];
        block += u'[' + FormatBlockTime(syllable.Time, separator) + u']' + syllable.Text;
        if (syllable.LineEnd && i != last) block += QStringLiteral("\r\n");
    }
    // Ends the last line whether or not its syllable has LineEnd; the loop skips that one, which
    // would otherwise leave an empty line.
    if (last > 0) block += QStringLiteral("\r\n");
    return block + QStringLiteral("%1\r\n").arg(QLatin1StringView(LyricsBlockEnd));
}

} // namespace canterel
