// Reading what the player shows of a song that holds no MPEG frames: a 200 MB WAV and a 200 MB
// file of zeros named .mp3 (sparse files, so the disk is not filled). Goal: each read in well
// under a second, without walking the whole file for a tag.
#include "engine/MP3Class.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

void ReadLikeThePlayer(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        MP3Class song;
        song.setFilename(path);
        song.ReadFile();
        song.ReadTag();
        benchmark::DoNotOptimize(song.Length());
    }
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
