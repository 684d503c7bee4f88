// Next over a playlist whose songs are not there (the drive that holds them is not mounted): the
// walk over every row to the box that names them. Goal: under 5 s for the largest list the limits
// allow, MostPlaylistLines lines; the window answers every few hundredths of a second meanwhile.
#include "core/Dialogs.h"
#include "core/PrintingDialogs.h"
#include "player/Player.h"
#include "playlist/FlatList.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/UserList.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace canterel;

namespace {

void BM_NextOverRowsThatAreNotThere(benchmark::State& state) {
    FlatList& list = form<UserList>().MMLISTA();
    list.resize(336, 360);
    list.Clear();
    for (int row = 0; row < state.range(0); ++row)
        list.AddItem(QStringLiteral("row %1").arg(row), QStringLiteral("03:05"),
                     QStringLiteral("/media/unplugged/row%1.mp3").arg(row));
    // The box's text goes nowhere: it is the walk that is measured.
    FILE* nowhere = std::fopen("/dev/null", "w");
    PrintingDialogs boxes(nowhere);
    const ScopedDialogs scoped(boxes);
    for (auto _ : state)
        form<Player>().DALEJ();
    std::fclose(nowhere);
}
BENCHMARK(BM_NextOverRowsThatAreNotThere)
    ->Arg(20000)
    ->Arg(int((MostPlaylistLines - 1) / 2))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The playlist is saved when its window unloads: into a folder of the run's own.
    QTemporaryDir config, data;
    qputenv("CANTEREL_CONFIG_DIR", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    UnloadAllForms();
    Theme.reset();
    return 0;
}
