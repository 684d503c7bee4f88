// canterel-tool render side by side with the reference programs on the same song: a plain
// render against `mpg123 -e f32 -w`, the chorus against sox's chorus. Each run is one whole
// render of the song; compare the times of a pair (goals: render within 1.3x of mpg123, chorus
// within 1.5x of sox). The chorus pair both read the song decoded to WAV first, since sox's MP3
// reader is optional. A reference program that is missing skips its benchmark.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const QString Song = QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.mp3");
const QString Tool = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

void Run(benchmark::State& state, const QString& program, const QStringList& arguments) {
    const QString found =
        program.startsWith('/') ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        state.SkipWithError("program missing");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        const auto start = std::chrono::steady_clock::now();
        process.start(found, arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}

void BM_RenderPlain(benchmark::State& state) {
    QTemporaryDir dir;
    Run(state, Tool, {"render", Song, dir.filePath("out.wav")});
}
void BM_Mpg123Decode(benchmark::State& state) {
    QTemporaryDir dir;
    Run(state, "mpg123", {"-q", "-e", "f32", "-w", dir.filePath("out.wav"), Song});
}
// The song decoded once, by the tool's plain render, for the chorus pair.
QString DecodedSong(const QTemporaryDir& dir) {
    const QString wav = dir.filePath("song.wav");
    QProcess process;
    process.start(Tool, {"render", Song, wav});
    return process.waitForFinished(600000) && process.exitCode() == 0 ? wav : QString();
}

void BM_RenderChorus(benchmark::State& state) {
    QTemporaryDir dir;
    const QString wav = DecodedSong(dir);
    if (wav.isEmpty()) return state.SkipWithError("the song could not be decoded");
    Run(state, Tool, {"render", wav, dir.filePath("out.wav"), "--chorus", "60"});
}
void BM_SoxChorus(benchmark::State& state) {
    QTemporaryDir dir;
    const QString wav = DecodedSong(dir);
    if (wav.isEmpty()) return state.SkipWithError("the song could not be decoded");
    Run(state, "sox",
        {wav, dir.filePath("out.wav"), "chorus", "0.6", "0.9", "50", "0.4", "0.25", "2", "-t"});
}

BENCHMARK(BM_RenderPlain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpg123Decode)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderChorus)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxChorus)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
