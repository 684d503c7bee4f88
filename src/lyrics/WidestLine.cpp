#include "lyrics/WidestLine.h"

#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "platform/text/LeadingNumber.h"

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
    return FindWidestLine(FontLineMeasurer(SettingsKaraokeFont()));
}

QString FindWidestLine(const LineMeasurer& measurer) {
    QString widest;
    double best = 0;
    for (int i = 1; i <= Syllables.UpperBound(); ++i) {
        const QString& line = Syllables[i].LineText;
        // The syllables of one line carry the same text: it is measured once.
        if (i > 1 && line == Syllables[i - 1].LineText) continue;
        const double width = platform::RoundHalfEven(measurer.Width(MeasuredPart(line)));
        if (width > best) {
            best = width;
            widest = line;
        }
    }
    return widest;
}

} // namespace canterel
