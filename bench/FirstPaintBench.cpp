// The first paint of a full-HD karaoke window: the window, showing a song's lyrics at 800 x 600,
// takes the whole of a 1920 x 1080 screen as full screen does and is painted at once. Measured:
// the time from the resize to the end of that paint on the window's thread (the resize handler
// builds the frame at the new size, then the paint fills the window's backing store), and the
// page faults the thread took in the paint itself. Each time the store is memory fresh from the
// system, as at a session's first full screen: the allocator is told to hand so large a block out
// and back whole, not to keep it for the next one. The screen is 1920 x 1080 device pixels at any
// scale (QT_SCALE_FACTOR=2 gives a window of 960 x 540).
#include "KaraokeWindowMain.h"
#include "display/FullScreen.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/clsVolume.h"
#include "lyrics/LyricsModel.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <malloc.h>
#include <sys/resource.h>

using namespace canterel;

namespace {

long ThreadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

QSize DeviceSize(const QWidget& window, QSize pixels) {
    const qreal ratio = window.devicePixelRatioF();
    return {static_cast<int>(std::lround(pixels.width() / ratio)),
            static_cast<int>(std::lround(pixels.height() / ratio))};
}

void BM_FirstPaintFullHd(benchmark::State& state) {
    MidiMode = true;
    ClearSongLyrics();
    for (int i = 1; i <= 400; ++i)
        Syllables.Append(
            Syllable{QStringLiteral("la la la la"), QStringLiteral("la "), i * 0.5, i % 4 == 0});
    CurrentSyllable = 100;
    Lyric& window = form<Lyric>();
    window.show();
    long paintFaults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FullScreen = false;
        window.resize(DeviceSize(window, {800, 600}));
        window.repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        FullScreen = true;
        window.resize(DeviceSize(window, {1920, 1080}));
        const long before = ThreadFaults();
        window.repaint();
        paintFaults += ThreadFaults() - before;
    }
    state.counters["paint_faults"] =
        benchmark::Counter(static_cast<double>(paintFaults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstPaintFullHd)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    return RunKaraokeWindowBenchmarks(argc, argv, config);
}
