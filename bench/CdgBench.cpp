// CD+G decoding speed: every packet of a song with drawing, a full redraw at full HD, a seek
// to the song's last packet or its middle (goal: under 20 ms), and the window's replay ticks in
// full screen at 1920 x 1080, painting included (what a singer's computer does 25 times a
// second).
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "ui/WindowShapes.h"
#include "display/CDG.h"
#include "cdg/CdgPacketFile.h"
#include "display/CdgReplay.h"
#include "cdg/CdgScreen.h"

#include <QApplication>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

const QString songPath = QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.cdg");

void BM_DecodeWholeSong(benchmark::State& state) {
    CdgPacketFile file;
    if (file.Load(songPath) != CdgLoadResult::Loaded) {
        state.SkipWithError("test media missing");
        return;
    }
    for (auto _ : state) {
        CdgScreenPicture picture;
        CdgScreen screen(picture);
        for (const CdgPacket& packet : file.CdgPackets)
            screen.Execute(packet, true);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
    state.counters["packets"] = static_cast<double>(file.CdgPackets.size());
}
BENCHMARK(BM_DecodeWholeSong)->Unit(benchmark::kMillisecond);

void BM_LoadAndIndex(benchmark::State& state) {
    for (auto _ : state) {
        CdgPacketFile file;
        benchmark::DoNotOptimize(file.Load(songPath));
    }
}
BENCHMARK(BM_LoadAndIndex)->Unit(benchmark::kMillisecond);

void BM_FullRedrawFullHd(benchmark::State& state) {
    CdgPacketFile file;
    if (file.Load(songPath) != CdgLoadResult::Loaded) {
        state.SkipWithError("test media missing");
        return;
    }
    CdgScreenPicture picture;
    picture.SetGeometry(1920 / 300.0f, 1080 / 216.0f, 1920, 1080, 0);
    CdgScreen screen(picture);
    for (size_t p = 0; p < std::min<size_t>(file.CdgPackets.size(), 9000); ++p)
        screen.Execute(file.CdgPackets[p], false);
    for (auto _ : state)
        screen.RedrawScreen();
}
BENCHMARK(BM_FullRedrawFullHd)->Unit(benchmark::kMillisecond);

class NoHost : public CdgReplayHost {
public:
    std::int64_t NowMs() override { return 0; }
};

// From the start (forward) or from the end (backward) to the last graphics packet or to the one
// in the middle of the song, at full HD: the model rebuilt from the last full-screen preset and
// the packets since the last repaint of the whole screen drawn as the replay draws them (for the
// middle, those of three minutes).
void BM_SeekRebuild(benchmark::State& state) {
    CdgPacketFile file;
    if (file.Load(songPath) != CdgLoadResult::Loaded) {
        state.SkipWithError("test media missing");
        return;
    }
    const bool backward = state.range(0) % 2 == 1;
    const bool middle = state.range(0) >= 2;
    CdgScreenPicture picture;
    picture.SetGeometry(1920 / 300.0f, 1080 / 216.0f, 1920, 1080, 0);
    CdgScreen screen(picture);
    NoHost host;
    CdgReplay replay(file, screen, host);
    const auto& index = file.CdgTimeIndex;
    const std::int32_t target = middle ? index[index.size() / 2].Packet : index.back().Packet;
    for (auto _ : state) {
        replay.SetCurrentPacket(backward ? static_cast<std::int32_t>(file.CdgPackets.size()) : 0);
        replay.SeekRebuild(target);
    }
    state.counters["target"] = target;
}
BENCHMARK(BM_SeekRebuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Counts the window's paints and ends the wait for one.
class PaintWait : public QObject {
public:
    PaintWait() {
        timeout_.setSingleShot(true);
        connect(&timeout_, &QTimer::timeout, &loop_, &QEventLoop::quit);
    }
    int paints = 0;
    // Until the window paints what the tick changed (at most 50 ms, for a tick that drew nothing).
    void wait() {
        timeout_.start(50);
        loop_.exec();
        timeout_.stop();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        }
        return false;
    }

private:
    QEventLoop loop_;
    QTimer timeout_;
};

// 40 ms of song a tick, from the first minute on (the song's picture is up by then); the CPU
// time counts the packets drawn and the window's paint of what they changed.
void BM_FullScreenTick(benchmark::State& state) {
    std::int64_t now = 0;
    FullScreen = true;
    CDG& window = form<CDG>();
    window.SetClock([&now] { return now; });
    if (!window.LoadCDG(songPath)) {
        state.SkipWithError("test media missing");
        return;
    }
    window.show();
    window.setGeometry(0, 0, 1920, 1080);
    SetRectRegion(&window); // as the switch to full screen leaves it
    window.bPic()->hide(); // the song has shown its first picture by then
    PaintWait painted;
    window.installEventFilter(&painted);
    window.Replay().SetCurrentPacket(60 * 300);
    window.Replay().Play();
    painted.wait();
    for (auto _ : state) {
        now += 40;
        window.Replay().Tick();
        painted.wait();
    }
    state.counters["paints"] = painted.paints;
    unload<CDG>();
    FullScreen = false;
}
BENCHMARK(BM_FullScreenTick)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

int main(int argc, char** argv) {
    // A full-HD screen, so that the full-screen window is shown whole.
    QTemporaryDir config;
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    if (screens.open(QIODevice::WriteOnly))
        screens.write(R"({"screens": [{"name": "hd", "x": 0, "y": 0, "width": 1920, )"
                      R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    screens.close();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) // xcb under Xvfb: the X server's part too
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    qputenv("CANTEREL_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Theme.reset();
    return 0;
}
