// canterel-tool's start-up, wall time from starting the process to its exit: `mediainfo` of a
// small MP3 (goal: under 10 ms; it runs in a program that loads no window library), and the usage
// text, which canterel-tool-gui prints with no work of its own. Output goes to
// /dev/null; the settings folder is kept between runs. Run on an idle machine: the loader's work
// is most of the time, so the figures follow the machine's load.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const std::string Tool = CANTEREL_BINARY_DIR "/bin/canterel-tool";

// Seconds from the spawn to the exit, or a negative number when it could not run.
double RunOnce(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), Tool);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, Tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TimeRuns(benchmark::State& state, const std::vector<std::string>& arguments) {
    QTemporaryDir config;
    setenv("CANTEREL_CONFIG_DIR", config.filePath(QStringLiteral("config")).toLocal8Bit(), 1);
    setenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toLocal8Bit(), 1);
    RunOnce(arguments); // the first run creates the settings
    for (auto _ : state) {
        const double seconds = RunOnce(arguments);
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
