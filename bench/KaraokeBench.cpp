// Karaoke window speed at full HD: one clock tick between two syllables (goal: under 1 us), a
// composed frame, the painting of one syllable with a 4-pixel outline, the painting of a real
// song's syllables with the font fitted to the window at every outline width (what a singer
// sees; goal: under 2 ms), the tick at which a timed 4000 x 3000 JPEG is due, and the background
// built from such a JPEG (loaded and scaled once, then laid out at every rebuild); the font
// fitted to a widest line of up to 16 million characters (goal: the same few milliseconds
// whatever its length); the clock ticks through lines of 50 to 100,000 fast syllables (goal:
// the same whatever the line's length); and a tick with nothing due on a song of 456,437 rows
// (goal: under 1 us, as on a short song).
#include "ui/Forms.h"
#include "KaraokeWindowMain.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/PictureTimelineBuilder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

using namespace canterel;

namespace {

// A full-HD window in full screen over the built-in background, with a song of 400 syllables.
Lyric& FullHdWindow() {
    FullScreen = true;
    MidiMode = true;
    ClearSongLyrics();
    for (int i = 1; i <= 400; ++i)
        Syllables.Append(
            Syllable{QStringLiteral("la la la la"), QStringLiteral("la "), i * 0.5, i % 4 == 0});
    Lyric& window = form<Lyric>();
    window.show();
    window.resize(1920, 1080);
    window.ResizeMe();
    return window;
}

// The position clock calls the window 100 times a second on the thread that also paints. A tick
// that finds nothing due only compares the position with the next syllable's and picture's
// times: goal under 1 us, a ten-thousandth of the clock's period, so that the ticks between
// syllables take nothing the painting would miss.
void BM_TickBetweenSyllables(benchmark::State& state) {
    Lyric& window = FullHdWindow();
    CurrentSyllable = 100;
    for (auto _ : state) {
        double position = 50.2; // syllable 100 is current, 101 not yet due: nothing to paint
        window.IsPlaying(position);
        benchmark::DoNotOptimize(position);
    }
    state.SetLabel("a 10 ms clock tick, nothing to draw (goal: under 1 us)");
}
BENCHMARK(BM_TickBetweenSyllables)->Unit(benchmark::kMicrosecond);

void BM_RestFullHd(benchmark::State& state) {
    Lyric& window = FullHdWindow();
    for (auto _ : state)
        window.Rest();
}
BENCHMARK(BM_RestFullHd)->Unit(benchmark::kMillisecond);

void BM_PaintProgressOutline4(benchmark::State& state) {
    Theme->SetLyricsOutlineWidth(4);
    Theme->SetDisplayMode(qint16(state.range(0)));
    Lyric& window = FullHdWindow();
    int syllable = 1;
    for (auto _ : state) {
        window.PaintProgress(syllable, false);
        syllable = syllable % 399 + 1;
    }
}
BENCHMARK(BM_PaintProgressOutline4)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// A real song's lines (an LRC file's), three lines on screen, the font fitted to the window:
// each syllable in turn, line changes included.
void BM_SyllableFrameRealLines(benchmark::State& state) {
    Theme->SetLyricsOutlineWidth(qint16(state.range(0)));
    Theme->SetDisplayMode(3);
    Theme->SetLyricsFitFont(true);
    Lyric& window = FullHdWindow();
    if (!LoadLrc(QStringLiteral(CANTEREL_TESTDATA "/lrc/meet-me-in-november.mp3"))) {
        state.SkipWithError("test media missing");
        return;
    }
    window.FitLyrics();
    window.ResizeMe();
    const int n = Syllables.UpperBound();
    int syllable = 1;
    for (auto _ : state) {
        window.PaintProgress(syllable, false);
        syllable = syllable % n + 1;
    }
    Theme->SetLyricsFitFont(false);
    state.counters["font_pt"] = KaraokeFont.pointSize();
}
BENCHMARK(BM_SyllableFrameRealLines)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// One-letter syllables one every 5 ms in lines of 50, 1,000 and 100,000 syllables, a song of
// three such lines, sung one a clock tick as the position clock calls the window (three lines,
// the ball, a 2-pixel outline): the time of one tick, and the share of the window's thread the
// song takes at the clock's 100 ticks a second. Goal: the same for every line length.
void BM_SyllableTicksOnLongLines(benchmark::State& state) {
    const int length = int(state.range(0));
    Theme->SetLyricsOutlineWidth(2);
    Theme->SetDisplayMode(3);
    Theme->SetLyricsShowBall(true);
    Lyric& window = FullHdWindow();
    ClearSongLyrics();
    const QString line(length, QLatin1Char('a'));
    for (int i = 1; i <= 3 * length; ++i)
        Syllables.Append(Syllable{line, QStringLiteral("a"), 1 + i * 0.005, i % length == 0});
    window.ChangeLyrics();
    int next = 1;
    for (auto _ : state) {
        if (next > Syllables.UpperBound()) {
            state.PauseTiming();
            window.ChangeLyrics();
            next = 1;
            state.ResumeTiming();
        }
        double position = Syllables[next++].Time + 0.001;
        window.IsPlaying(position);
    }
    state.counters["thread_share"] =
        benchmark::Counter(double(state.iterations()) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ClearSongLyrics();
}
BENCHMARK(BM_SyllableTicksOnLongLines)
    ->Arg(50)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// A 16 MiB LRC file's 456,437 rows, 10 ms apart from 0 s, as the clock ticks on them with
// nothing due: stopped at the song's start with the first row at 0 s (0), and paused in the
// middle just after a row timed before the one being sung (1). Each tick after the first looks at
// the same rows as the first: goal under 1 us, as between two syllables of a short song.
void BM_TickOnLongLyricsWithNothingDue(benchmark::State& state) {
    constexpr int Rows = 456'437;
    constexpr int Middle = Rows / 2;
    const bool paused = state.range(0) == 1;
    Lyric& window = FullHdWindow();
    ClearSongLyrics();
    const QString line = QStringLiteral("la la la la la la la la");
    for (int i = 1; i <= Rows; ++i)
        Syllables.Append(Syllable{line, QStringLiteral("la "), (i - 1) * 0.01, i % 8 == 0});
    if (paused) Syllables.Writable(Middle + 1).Time = Syllables[Middle].Time - 0.005;
    window.ChangeLyrics();
    CurrentSyllable = paused ? Middle : 0;
    const double at = paused ? Syllables[Middle].Time + 0.005 : 0;
    for (auto _ : state) {
        double position = at;
        window.IsPlaying(position);
        benchmark::DoNotOptimize(position);
    }
    if (CurrentSyllable != (paused ? Middle : 0)) state.SkipWithError("a syllable became current");
    state.SetLabel(paused ? "paused mid-song (goal: under 1 us)"
                          : "stopped at 0 s (goal: under 1 us)");
    ClearSongLyrics();
}
BENCHMARK(BM_TickOnLongLyricsWithNothingDue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Two different pictures, so that each load is a load: the window keeps the picture it was
// last given.
QString BigJpeg(int which = 0) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big%1.jpg").arg(which));
    if (!QFile::exists(path)) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x + which) % 256, y % 256, (x + y) % 256));
        image.save(path, "JPEG", 90);
    }
    return path;
}

// The clock tick at which a timed 4000 x 3000 JPEG is due, with the song playing on between two
// pictures (the pause is not timed): what the window's thread spends on the change.
// Each fitting starts from the preferred size, with a line that differs from the last one
// fitted, so none is answered from the last.
void BM_FitLongLine(benchmark::State& state) {
    Lyric& window = FullHdWindow();
    QString lines[] = {QString(qsizetype(state.range(0)), QLatin1Char('a')),
                       QString(qsizetype(state.range(0)), QLatin1Char('e'))};
    int turn = 0;
    for (auto _ : state) {
        WidestLine = lines[turn ^= 1];
        KaraokeFont.setPointSize(20);
        window.FitLyrics();
    }
    WidestLine.clear();
}
BENCHMARK(BM_FitLongLine)->Arg(40)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_TickWithTimedPicture(benchmark::State& state) {
    Lyric& window = FullHdWindow();
    ResetGraphs();
    for (int i = 1; i <= 20; ++i)
        Pictures.Append(KaraokePicture{BigJpeg(), 5 * i, QString(), QString(), 0});
    BuildPictureTimeline();
    window.ChangeLyrics();
    double position = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        position += 5;
        double at = position + 0.01;
        state.ResumeTiming();
        window.IsPlaying(at);
    }
    ResetGraphs();
}
BENCHMARK(BM_TickWithTimedPicture)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_SetPictureBigJpeg(benchmark::State& state) {
    Lyric& window = FullHdWindow();
    int which = 0;
    for (auto _ : state) {
        Graphs.Picture = BigJpeg(which);
        window.SetPicture();
        which = 1 - which;
    }
}
BENCHMARK(BM_SetPictureBigJpeg)->Unit(benchmark::kMillisecond);

// The background colour changes each time, so that each call builds the background again.
void BM_SetBackgroundBigJpeg(benchmark::State& state) {
    Graphs.Picture = BigJpeg();
    Lyric& window = FullHdWindow();
    window.SetPicture();
    qint32 back = 0;
    for (auto _ : state) {
        Theme->SetLyricsBackColor(back ^= 1);
        window.SetBackground(true, false);
    }
}
BENCHMARK(BM_SetBackgroundBigJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    return RunKaraokeWindowBenchmarks(argc, argv, config);
}
