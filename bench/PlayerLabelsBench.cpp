// The player's song labels: the title and artist fitted to the display at a song's open, for a
// title of ordinary length and for tags of thousands of characters (goal: well under a frame,
// whatever the length).
#include "player/Player.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

void BM_PutLabels(benchmark::State& state) {
    Player& player = form<Player>();
    const auto length = qsizetype(state.range(0));
    const QString text = QStringLiteral("Sing along tonight ").repeated(length / 19 + 1).left(length);
    for (auto _ : state)
        player.PutLabels(text, text);
}
BENCHMARK(BM_PutLabels)->Arg(40)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("CANTEREL_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    UnloadAllForms();
    Theme.reset();
    return 0;
}
