#include "lyrics/WidestLine.h"

#include "lyrics/KaraokeFont.h"
#include "lyrics/LyricsModel.h"
#include "platform/text/LeadingNumber.h"

#include <QHash>

namespace canterel {
namespace {

const LineMeasurer* installedMeasurer = nullptr;

} // namespace

ScopedLineMeasurer::ScopedLineMeasurer(const LineMeasurer& measurer)
    : previous_(installedMeasurer) {
    installedMeasurer = &measurer;
}

ScopedLineMeasurer::~ScopedLineMeasurer() {
    installedMeasurer = previous_;
}

QString FindWidestLine() {
    if (!Syllables.HasItems()) return {};
    if (installedMeasurer) return FindWidestLine(*installedMeasurer);
    return FindWidestLine(FontLineMeasurer(KaraokeFont()));
}

QString FindWidestLine(const LineMeasurer& measurer) {
    QString widest;
    double best = 0;
    // A line is carried by each of its syllables; measuring it once gives the same comparison.
    QHash<QString, double> measured;
    for (int i = 1; i <= Syllables.UpperBound(); ++i) {
        const QString& line = Syllables[i].LineText;
        auto found = measured.constFind(line);
        if (found == measured.cend())
            found = measured.insert(line, platform::RoundHalfEven(measurer.Width(line)));
        if (*found > best) {
            best = *found;
            widest = line;
        }
    }
    return widest;
}

} // namespace canterel
