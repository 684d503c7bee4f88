#include "lyrics/WidestLine.h"

#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "platform/shell/EndSignals.h"
#include "platform/text/LeadingNumber.h"

namespace canterel {
namespace {

const LineMeasurer* installedMeasurer = nullptr;

// How many syllables are passed between two looks for an end signal.
constexpr int EndCheckSyllables = 4096;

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
        // After an end signal the program is to be gone: the lines are not measured on.
        if (i % EndCheckSyllables == 0 && platform::EndSignalCame()) break;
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
