// The playlist with 10,000 songs: adding them with their tags read, sorting them and drawing a
// page. Goals: adding under 2 s, sort and draw under 20 ms.
#include "playlist/FlatList.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

const QString songPath = QStringLiteral(CANTEREL_TESTDATA "/mp3/id3v1v2-combined.mp3");
constexpr int SongCount = 10000;

// A list laid out at the playlist window's size, holding `count` rows of distinct texts.
void FillWithoutTags(FlatList& list, int count) {
    list.resize(336, 360);
    list.show();
    for (int i = 0; i < count; ++i)
        list.AddItem(QStringLiteral("Artist %1 - Title").arg((i * 7919) % count), QStringLiteral("03:05"),
                     songPath);
}

void BM_AddSongsReadingTags(benchmark::State& state) {
    if (!QFileInfo::exists(songPath)) {
        state.SkipWithError("test media missing");
        return;
    }
    for (auto _ : state) {
        FlatList list;
        list.resize(336, 360);
        list.show();
        for (int i = 0; i < SongCount; ++i)
            list.AddItem(QString(), QString(), songPath);
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_AddSongsReadingTags)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list's own share of adding: rows given their texts, no file read.
void BM_AddSongsGivenTexts(benchmark::State& state) {
    for (auto _ : state) {
        FlatList list;
        FillWithoutTags(list, SongCount);
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_AddSongsGivenTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortAndDrawPage(benchmark::State& state) {
    FlatList list;
    FillWithoutTags(list, SongCount);
    list.SetCurrentPlaying(SongCount / 2);
    int order = 1;
    for (auto _ : state) {
        list.SortFlatList(order);
        order = 1 - order;
    }
}
BENCHMARK(BM_SortAndDrawPage)->Unit(benchmark::kMillisecond);

void BM_RandomOrderAndDrawPage(benchmark::State& state) {
    FlatList list;
    FillWithoutTags(list, SongCount);
    for (auto _ : state)
        list.SortRandom();
}
BENCHMARK(BM_RandomOrderAndDrawPage)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state) {
    FlatList list;
    FillWithoutTags(list, SongCount);
    int top = 0;
    for (auto _ : state) {
        top = (top + list.VisibleRows()) % list.max();
        list.SetValue(top);
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
