// CD+G decoding speed: every packet of a song with drawing, and a full redraw at full HD.
#include "display/CdgPacketFile.h"
#include "display/CdgScreen.h"

#include <QGuiApplication>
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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
