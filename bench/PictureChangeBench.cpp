// A whole timed picture change in a full-HD karaoke window in full screen while the lyrics play:
// the clock tick at which a 4000 x 3000 JPEG is due, then every frame of its transition with the
// clock's ticks painting syllables between them, each frame shown as the window paints it.
// The time is what the window's thread spends on the whole change (its own CPU time, so that
// waiting for the frame timer is not counted); the counters give the tick at the picture's time
// and the longest single step of the event loop, which is what a window-manager ping waits at
// most. Goal: every step under one 60 Hz frame (16 ms).
// With CANTEREL_FRAME_SUMS=FILE the clock stands still during the transitions and a checksum of
// every frame shown is written to FILE, so that two builds can be shown to draw the same frames.
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/PictureTimelineBuilder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

using namespace canterel;

namespace {

constexpr int PictureFiles = 5;
constexpr int SecondsApart = 5;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QString Jpeg(const QTemporaryDir& dir, int which) {
    const QString path = dir.filePath(QStringLiteral("picture%1.jpg").arg(which));
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 8 + which * 50) % 256, (y / 6) % 256, (x + y + which * 90) % 256);
    }
    image.save(path, "JPEG", 90);
    return path;
}

void BM_PictureChangeFullHd(benchmark::State& state) {
    static const char* const effects[][2] = {{"Slide Cross", "Outside"},
                                             {"Push Side", "Left"},
                                             {"Wipe Box", "Inside"},
                                             {"Stretch Zoom", ""},
                                             {"Custom Checkboard", "Left"}};
    QTemporaryDir dir;
    QString files[PictureFiles];
    for (int i = 0; i < PictureFiles; ++i)
        files[i] = Jpeg(dir, i);

    FullScreen = true;
    MidiMode = true;
    PlayState = StatePlaying;
    ClearSongLyrics();
    ResetGraphs();
    // A syllable every quarter second, four to a line.
    const int pictures = int(state.max_iterations) + 2;
    for (int i = 1; i <= pictures * SecondsApart * 4; ++i)
        Syllables.Append(Syllable{QStringLiteral("la la la la"), QStringLiteral("la "), i * 0.25,
                                  i % 4 == 0});
    for (int i = 1; i <= pictures; ++i)
        Pictures.Append(KaraokePicture{files[i % PictureFiles], SecondsApart * i,
                                       QLatin1String(effects[i % 5][0]),
                                       QLatin1String(effects[i % 5][1]), 8});
    BuildPictureTimeline();
    Lyric& window = form<Lyric>();
    window.show();
    window.resize(1920, 1080);
    window.ResizeMe();
    window.ChangeLyrics();

    double position = 0.3;
    const auto tick = [&] {
        double at = position;
        window.IsPlaying(at);
        StopPositionClock(); // the benchmark is the clock
    };
    tick();
    double longest = 0, ticks = 0, frames = 0;
    int change = 0;
    QFile sums(qEnvironmentVariable("CANTEREL_FRAME_SUMS"));
    const bool summing = !sums.fileName().isEmpty() && sums.open(QIODevice::WriteOnly);
    const auto sum = [&] {
        if (!summing) return;
        const QImage& shown = window.PresentedImage();
        sums.write(QCryptographicHash::hash(QByteArrayView(shown.constBits(), shown.sizeInBytes()),
                                            QCryptographicHash::Md5)
                       .toHex() +
                   '\n');
    };
    for (auto _ : state) {
        // The picture is decoded ahead while the one before is on show (not timed).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        QCoreApplication::processEvents();
        position = SecondsApart * ++change + 0.01;
        const double start = ThreadMs();
        tick();
        const double tickMs = ThreadMs() - start;
        ticks += tickMs;
        longest = std::max(longest, tickMs);
        double busy = tickMs;
        while (window.TransitionActive()) {
            const double before = ThreadMs();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            sum();
            if (!summing) {
                position += 0.01;
                tick();
            }
            const double step = ThreadMs() - before;
            busy += step;
            longest = std::max(longest, step);
            ++frames;
        }
        const double before = ThreadMs();
        QCoreApplication::processEvents(); // the last frame's paint
        busy += ThreadMs() - before;
        state.SetIterationTime(busy / 1e3);
    }
    state.counters["tick_ms"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
    state.counters["steps"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["longest_ms"] = longest;
    PlayState = 0;
    ResetGraphs();
    ClearSongLyrics();
}
BENCHMARK(BM_PictureChangeFullHd)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A full-HD screen, so that pictures are kept at the size a full-HD singer's screen keeps them.
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "FullHd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    qputenv("CANTEREL_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    Theme->SetLyricsFitFont(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    unload<Lyric>();
    Theme.reset();
    return 0;
}
