#include "midi/MidiFileFacts.h"

#include "lyrics/KarTitle.h"

#include <QLocale>
#include <cmath>

namespace canterel {

namespace {

namespace smf = platform::midi;
constexpr std::uint8_t MetaTimeSignature = 0x58;

// The value of a number formatted with `decimals` and at least two integer digits.
QString twoDigits(double value, int decimals) {
    const QLocale locale;
    QString text = locale.toString(value, 'f', decimals);
    const qsizetype point = decimals > 0 ? text.indexOf(locale.decimalPoint()) : text.size();
    if (point == 1) text.prepend(locale.zeroDigit());
    return text;
}

} // namespace

MidiFileFacts ReadMidiFileFacts(const smf::SmfFile& song, const QByteArray& bytes) {
    MidiFileFacts facts;
    // What is in force at the start: the last of the tempo and time signature events at tick 0.
    for (const smf::SmfEvent& e : song.mergedEvents()) {
        if (e.tick > 0) break;
        const auto* d = reinterpret_cast<const std::uint8_t*>(e.data.constData());
        if (e.isMeta(smf::MetaTempo) && e.data.size() >= 3) {
            const std::uint32_t micros = (d[0] << 16) | (d[1] << 8) | d[2];
            if (micros > 0) facts.tempoBpm = 60000000.0 / micros;
        } else if (e.isMeta(MetaTimeSignature) && e.data.size() >= 2 && d[1] < 8) {
            facts.beatsPerMeasure = d[0];
            facts.beatNote = 1 << d[1];
        }
    }
    facts.lengthSeconds = song.lengthSeconds();
    facts.titles = KarTitleTexts(bytes);
    return facts;
}

QString FormatMidiTempo(double bpm) {
    return twoDigits(bpm, 2);
}

QString FormatMidiLength(double seconds) {
    const double tenths = std::round(std::max(0.0, seconds) * 10.0) / 10.0;
    const double minutes = std::floor(tenths / 60.0);
    const double rest = tenths - minutes * 60.0;
    return twoDigits(minutes, 0) + QLatin1Char(':') + twoDigits(rest, 1);
}

} // namespace canterel
