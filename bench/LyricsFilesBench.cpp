// LRC and KOK files beside a song at the limits: the largest file read (16 MB) of the shapes that
// give the most syllables per byte, and a file of the most syllables taken. Goal: each under 5 s
// (the whole read, up to the widest line in the karaoke font), in memory in proportion.
#include "core/LanguageTexts.h"
#include "engine/MP3Class.h"
#include "lyrics/KokReader.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/LyricsModel.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

// A song with a lyrics file of `bytes` beside it, `extension` "lrc" or "kok".
class SongWithLyrics {
public:
    SongWithLyrics(const char* extension, const QByteArray& bytes) {
        QFile song(dir_.filePath(QStringLiteral("song.mp3")));
        song.open(QIODevice::WriteOnly);
        QFile lyrics(dir_.filePath(QStringLiteral("song.") + QLatin1String(extension)));
        lyrics.open(QIODevice::WriteOnly);
        lyrics.write(bytes);
    }
    QString song() const { return dir_.filePath(QStringLiteral("song.mp3")); }

private:
    QTemporaryDir dir_;
};

// `head`, then `unit` as often as the largest file read has room for.
QByteArray UpTo16Mb(const QByteArray& unit, const QByteArray& head = {}) {
    return head + unit.repeated((MostLyricsFileBytes - head.size()) / unit.size());
}

// The most syllables, each a line of its own text: the karaoke font measures every line.
QByteArray MostLines(const char* format) {
    QByteArray text;
    for (int i = 0; i < MostLyricsSyllables; ++i) text += QByteArray(format).replace("%", QByteArray::number(i));
    return text;
}

// Reads the song's lyrics file of `bytes` as the lyrics search does.
void ReadBeside(benchmark::State& state, const char* extension, const QByteArray& bytes,
                bool (*load)(const QString&)) {
    const SongWithLyrics files(extension, bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(load(files.song()));
        state.counters["syllables"] = Syllables.UpperBound();
        ClearSongLyrics();
    }
}

void BM_Kok16MbOfSemicolons(benchmark::State& state) {
    ReadBeside(state, "kok", UpTo16Mb(";"), LoadKok);
}
BENCHMARK(BM_Kok16MbOfSemicolons)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Kok16MbOfEmptyLines(benchmark::State& state) {
    ReadBeside(state, "kok", UpTo16Mb(";\r\n"), LoadKok);
}
BENCHMARK(BM_Kok16MbOfEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KokOfTheMostSyllables(benchmark::State& state) {
    ReadBeside(state, "kok", MostLines("%;1,0000;\n"), LoadKok);
}
BENCHMARK(BM_KokOfTheMostSyllables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Lrc16MbOfWordTags(benchmark::State& state) {
    ReadBeside(state, "lrc", UpTo16Mb("<0:00>", "[0:00]"), LoadLrc);
}
BENCHMARK(BM_Lrc16MbOfWordTags)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LrcOfTheMostSyllables(benchmark::State& state) {
    ReadBeside(state, "lrc", MostLines("[1:02.03]%\n"), LoadLrc);
}
BENCHMARK(BM_LrcOfTheMostSyllables)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    LoadLanguage();
    CurrentTag = std::make_unique<MP3Class>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CurrentTag.reset();
    return 0;
}
