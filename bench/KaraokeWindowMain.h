#pragma once

// The program around the karaoke window's benchmarks: settings in a folder of the run's own that
// are never written back, lyrics at their set size, and the window unloaded before the settings
// go. The caller chooses the platform (QT_QPA_PLATFORM) first.
#include "display/Lyric.h"
#include "engine/clsVolume.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

inline int RunKaraokeWindowBenchmarks(int argc, char** argv, const QTemporaryDir& config) {
    using namespace canterel;
    qputenv("CANTEREL_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    Theme->SetLyricsFitFont(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    unload<Lyric>();
    Theme.reset();
    return 0;
}
