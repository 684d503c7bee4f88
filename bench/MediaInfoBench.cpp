// Reading what the player shows of a song that holds no MPEG frames: a 200 MB WAV and a 200 MB
// file of zeros named .mp3 (sparse files, so the disk is not filled). Goal: each read in well
// under a second, without walking the whole file for a tag; the search for the lyrics and
// display-settings blocks reads the file in chunks rather than loading it. Each benchmark
// reports the process's peak resident memory so far (peak_MB): run one at a time
// (--benchmark_filter) to see its own.
#include "engine/MP3Class.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/LyricsSearch.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace canterel;

namespace {

constexpr qint64 FileBytes = qint64(200) << 20;

// A 16-bit stereo 44.1 kHz WAV header whose data chunk fills the file, then holes.
QByteArray WavHeader() {
    QByteArray header;
    const auto add32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) header.append(char(v >> (8 * i)));
    };
    const auto add16 = [&](quint16 v) { header.append(char(v)).append(char(v >> 8)); };
    header.append("RIFF");
    add32(quint32(FileBytes - 8));
    header.append("WAVEfmt ");
    add32(16);
    add16(1);
    add16(2);
    add32(44100);
    add32(44100 * 4);
    add16(4);
    add16(16);
    header.append("data");
    add32(quint32(FileBytes - 44));
    return header;
}

QString SparseFile(const QTemporaryDir& dir, const QString& name, const QByteArray& head) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(head);
    file.resize(FileBytes);
    return file.fileName();
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void ReadLikeThePlayer(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        MP3Class song;
        song.setFilename(path);
        song.ReadFile();
        song.ReadTag();
        benchmark::DoNotOptimize(song.Length());
    }
    ReportPeakMemory(state);
}

// The lyrics search (block, companions, Lyrics3) and the display-settings block of a song open.
void SearchBlocksLikeThePlayer(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindLyrics(path));
        LoadGraphs(path);
    }
    ReportPeakMemory(state);
}

void BM_Sparse200MbWav(benchmark::State& state) {
    QTemporaryDir dir;
    ReadLikeThePlayer(state, SparseFile(dir, QStringLiteral("big.wav"), WavHeader()));
}
BENCHMARK(BM_Sparse200MbWav)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sparse200MbZerosAsMp3(benchmark::State& state) {
    QTemporaryDir dir;
    ReadLikeThePlayer(state, SparseFile(dir, QStringLiteral("zeros.mp3"), QByteArray()));
}
BENCHMARK(BM_Sparse200MbZerosAsMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BlockSearchOfSparse200MbWav(benchmark::State& state) {
    QTemporaryDir dir;
    SearchBlocksLikeThePlayer(state, SparseFile(dir, QStringLiteral("big.wav"), WavHeader()));
}
BENCHMARK(BM_BlockSearchOfSparse200MbWav)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the lyrics search measures its lines with the karaoke font
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
