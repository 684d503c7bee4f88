// Lyrics from MIDI files: the extractor's event walk over the largest test song, and the
// lyric-track reading of a karaoke file (with its channel scan).
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiExtractor.h"
#include "engine/MidiPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

QString largestMidiFile() {
    QFileInfo largest;
    for (const char* folder : {"/midi", "/kar"})
        for (const QFileInfo& f :
             QDir(QStringLiteral(CANTEREL_TESTDATA) + folder).entryInfoList(QDir::Files))
            if (f.size() > largest.size()) largest = f;
    return largest.filePath();
}

void BM_ExtractLyricsLargestFile(benchmark::State& state) {
    const QString path = largestMidiFile();
    if (path.isEmpty()) {
        state.SkipWithError("test media missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(canterel::ExtractLyrics(path));
    state.SetLabel(QFileInfo(path).fileName().toStdString());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ExtractLyricsLargestFile)->Unit(benchmark::kMicrosecond);

void BM_ExtractLyricEvents(benchmark::State& state) {
    const QString path = QStringLiteral(CANTEREL_TESTDATA "/midi/lindaamiga.mid");
    for (auto _ : state)
        benchmark::DoNotOptimize(canterel::ExtractLyrics(path));
    state.SetLabel(std::to_string(canterel::MidiSyllables.UpperBound()) + " syllables");
}
BENCHMARK(BM_ExtractLyricEvents)->Unit(benchmark::kMicrosecond);

void BM_ReadKaraokeWordsTrack(benchmark::State& state) {
    const QString path = QStringLiteral(CANTEREL_TESTDATA "/kar/Negra_Sombra.kar");
    canterel::MidiPlayer player;
    for (auto _ : state)
        benchmark::DoNotOptimize(player.ReadFile(path));
    state.SetLabel(std::to_string(canterel::MidiSyllables.UpperBound()) + " syllables");
}
BENCHMARK(BM_ReadKaraokeWordsTrack)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
