// Merging a 4-minute 44.1 kHz stereo take into the song's voice file, synced to the disk: a new
// voice file (WriteNew) and a take laid over an existing one (WriteOld), against `dd conv=fsync`
// copying the same bytes (the disk's own speed for a synced file of that size).
#include "engine/VoiceFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

using namespace canterel;

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr double TakeSeconds = 240;

// The take as the recorder leaves it: a 16-bit stereo WAV file of a sung tone.
bool WriteTake(const QString& path) {
    TakeWriter writer;
    QString error;
    if (!writer.open(path, Channels, Rate, error)) return false;
    std::vector<qint16> second(size_t(Rate) * Channels);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = qint16(8000 * std::sin(2 * std::numbers::pi * 330 * double(i / Channels) / Rate));
    for (int s = 0; s < TakeSeconds; ++s)
        if (!writer.append(second.data(), qint64(second.size()), error)) return false;
    return writer.finish(error);
}

struct Take {
    QTemporaryDir dir;
    bool ready = false;
    Take() {
        TakeFile = dir.filePath(QStringLiteral("song take.wav"));
        RecordVoiceFile = dir.filePath(QStringLiteral("song.wav"));
        RecordChannels = Channels;
        RecordRate = Rate;
        RecordStartTime = 0;
        RecordSongLength = TakeSeconds;
        RecordTempo = 1;
        ready = WriteTake(TakeFile);
    }
};

Take& SharedTake() {
    static Take take;
    return take;
}

void Written(benchmark::State& state) {
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(TakeSeconds * Rate * Channels * 2));
}

void NewVoiceFile(benchmark::State& state) {
    Take& take = SharedTake();
    if (!take.ready) return state.SkipWithError("no take");
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(RecordVoiceFile);
        state.ResumeTiming();
        if (!WriteNew(error)) return state.SkipWithError(error.toStdString().c_str());
    }
    Written(state);
}
BENCHMARK(NewVoiceFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void TakeOverVoiceFile(benchmark::State& state) {
    Take& take = SharedTake();
    QString error;
    if (!take.ready || !(QFile::exists(RecordVoiceFile) || WriteNew(error)))
        return state.SkipWithError("no voice file");
    for (auto _ : state) {
        if (!WriteOld(error)) return state.SkipWithError(error.toStdString().c_str());
    }
    Written(state);
}
BENCHMARK(TakeOverVoiceFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void DdWithFsync(benchmark::State& state) {
    Take& take = SharedTake();
    if (!take.ready) return state.SkipWithError("no take");
    const QString copy = take.dir.filePath(QStringLiteral("dd.wav"));
    for (auto _ : state) {
        QProcess dd;
        dd.start(QStringLiteral("dd"), {QStringLiteral("if=") + TakeFile, QStringLiteral("of=") + copy,
                                        QStringLiteral("bs=1M"), QStringLiteral("conv=fsync")});
        if (!dd.waitForFinished(60000) || dd.exitCode() != 0) return state.SkipWithError("dd failed");
    }
    Written(state);
}
BENCHMARK(DdWithFsync)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
