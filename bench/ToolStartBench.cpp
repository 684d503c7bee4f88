// canterel-tool's start-up, wall time from starting the process to its exit: `mediainfo` of a
// small MP3 (goal: under 10 ms; it runs in a program that loads no window library), and the usage
// text, which canterel-tool-gui prints with no work of its own. Output goes to
// /dev/null; the settings folder is kept between runs. Run on an idle machine: the loader's work
// is most of the time, so the figures follow the machine's load.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "ToolRun.h"
#include <string>
#include <vector>

namespace {

const std::string Tool = CANTEREL_BINARY_DIR "/bin/canterel-tool";

void TimeRuns(benchmark::State& state, const std::vector<std::string>& arguments) {
    QTemporaryDir config;
    setenv("CANTEREL_CONFIG_DIR", config.filePath(QStringLiteral("config")).toLocal8Bit(), 1);
    setenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toLocal8Bit(), 1);
    RunTool(Tool, arguments); // the first run creates the settings
    for (auto _ : state) {
        const double seconds = RunTool(Tool, arguments).seconds;
        if (seconds < 0) {
            state.SkipWithError("canterel-tool did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_MediaInfoStart(benchmark::State& state) {
    TimeRuns(state, {"mediainfo", CANTEREL_TESTDATA "/mp3/xing.mp3"});
}
BENCHMARK(BM_MediaInfoStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_HandedOverUsageStart(benchmark::State& state) {
    TimeRuns(state, {});
}
BENCHMARK(BM_HandedOverUsageStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
