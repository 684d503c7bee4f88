// A whole timed picture change in a full-HD karaoke window in full screen while the lyrics play:
// the position clock ticks every 10 ms on the window's event loop, as in the program, from just
// before the time a 4000 x 3000 JPEG is due until its transition's last frame has been shown,
// and the window paints every frame. longest_ms is what a window-manager ping waits for at most
// meanwhile: the longest wait for an answer to a call another thread posts to the window's event
// loop every 2 ms; longest_work_ms the longest time the window's thread worked while one waited
// (the same less what other programs took of the processor, so it holds on a busy machine).
// Goal: both under one 60 Hz frame (16 ms). The time is the window thread's own CPU time over the
// whole change.
// With CANTEREL_FRAME_SUMS=FILE the clock stands still during the transitions and a checksum of
// every frame shown is written to FILE, so that two builds can be shown to draw the same frames.
#include "ui/Forms.h"
#include "KaraokeWindowMain.h"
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
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <stop_token>
#include <thread>

using namespace canterel;

namespace {

constexpr int PictureFiles = 5;
constexpr int SecondsApart = 5;


double CpuClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ThreadMs() { return CpuClockMs(CLOCK_THREAD_CPUTIME_ID); }

// Asks the window's thread every 2 ms from a thread of its own to answer through its event loop,
// as the window manager's ping does, and keeps the longest wait for an answer, and the longest
// time the window's thread itself worked while an answer waited: the wait less what other
// programs took of the processor meanwhile.
class Pinger {
public:
    Pinger() {
        pthread_getcpuclockid(pthread_self(), &windowThread_);
        asking_ = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                QMetaObject::invokeMethod(&answerer_, [this, sent = Clock::now(),
                                                       worked = CpuClockMs(windowThread_)] {
                    if (!counting_) return;
                    const double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                    longest_ = std::max(longest_, ms);
                    longestWork_ = std::max(longestWork_, CpuClockMs(windowThread_) - worked);
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    // Answers from now on count; the longest so far are forgotten.
    void Count() {
        longest_ = longestWork_ = 0;
        counting_ = true;
    }
    void Stop() { counting_ = false; }
    double Longest() const { return longest_; }
    double LongestWork() const { return longestWork_; }

private:
    using Clock = std::chrono::steady_clock;
    clockid_t windowThread_{};
    QObject answerer_;
    bool counting_ = false; // these three are the window thread's own
    double longest_ = 0, longestWork_ = 0;
    std::jthread asking_;
};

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
    double longest = 0, longestWork = 0;
    int change = 0;
    QFile sums(qEnvironmentVariable("CANTEREL_FRAME_SUMS"));
    const bool summing = !sums.fileName().isEmpty() && sums.open(QIODevice::WriteOnly);
    const auto sum = [&] {
        const QImage& shown = window.PresentedImage();
        sums.write(QCryptographicHash::hash(QByteArrayView(shown.constBits(), shown.sizeInBytes()),
                                            QCryptographicHash::Md5)
                       .toHex() +
                   '\n');
    };
    Pinger pinger;
    for (auto _ : state) {
        // The picture is decoded ahead while the one before is on show (not timed).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        QCoreApplication::processEvents();
        if (summing) {
            // The clock stands still: every frame of the transition is summed as it is shown.
            position = SecondsApart * ++change + 0.01;
            tick();
            while (window.TransitionActive()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                sum();
            }
            QCoreApplication::processEvents();
            state.SetIterationTime(1e-3);
            continue;
        }
        // The clock ticks every 10 ms from a tick before the picture's time to a few ticks after
        // its transition's last frame, each event of the window's thread taken as it comes.
        position = SecondsApart * ++change - 0.02;
        QEventLoop loop;
        QTimer clock;
        clock.setTimerType(Qt::PreciseTimer);
        clock.setInterval(10);
        bool began = false;
        int after = 0;
        QObject::connect(&clock, &QTimer::timeout, [&] {
            position += 0.01;
            tick();
            began = began || window.TransitionActive();
            if (began && !window.TransitionActive() && ++after == 5) loop.quit();
        });
        pinger.Count();
        const double start = ThreadMs();
        clock.start();
        loop.exec();
        const double spent = ThreadMs() - start;
        pinger.Stop();
        longest = std::max(longest, pinger.Longest());
        longestWork = std::max(longestWork, pinger.LongestWork());
        state.SetIterationTime(spent / 1e3);
    }
    state.counters["longest_ms"] = longest;
    state.counters["longest_work_ms"] = longestWork;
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
    return RunKaraokeWindowBenchmarks(argc, argv, config);
}
