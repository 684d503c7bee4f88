// Picture transitions: one frame of an effect in a full-HD karaoke window. Goal: < 8 ms for the
// heaviest effect.
#include "display/Transition.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

QImage Picture(QRgb colour) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Frames of the effect one after the other, from the start again whenever it ends.
void BM_TransitionFrameFullHd(benchmark::State& state, const char* effect, const char* detail) {
    // The new picture is solid red and the background starts solid blue; both are made once,
    // outside the timed loop.
    const Surface next(Picture(qRgb(255, 0, 0)));
    Surface background(Picture(qRgb(0, 0, 255)));
    std::optional<Transition> transition;
    for (auto _ : state) {
        // True on the first pass and after the reset below, so an effect of N frames is prepared
        // again every N iterations.
        if (!transition || !transition->plan) {
            // Preparing is kept off the clock: the figure is for frames alone.
            state.PauseTiming();
            // The same background goes in again, without being refilled with blue.
            transition = PrepareTransition({0, 0, 1920, 1080}, next, background, effect, detail, 5);
            state.ResumeTiming();
        }
        // One call per iteration, so one iteration is one frame; a false `more` marks the last.
        if (!transition->plan().more) transition.reset();
        benchmark::DoNotOptimize(background.image().constBits());
    }
}
// The second argument only labels the result; the two strings are what reach PrepareTransition.
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, SlideCrossOutside, "Slide Cross", "Outside")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, SlideBar, "Slide Bar", "Horizontal1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, WipeBar, "Wipe Bar", "Vertical")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, WipeBoxInside, "Wipe Box", "Inside")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, WipeStrips, "Wipe Strips", "Vertical")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, PushStrips, "Push Strips", "Vertical")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, StretchZoom, "Stretch Zoom", "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, StretchBoxInside, "Stretch Box", "Inside")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, StretchBarnDoor, "Stretch Barn Door", "Horizontal1")
    ->Unit(benchmark::kMillisecond);
// The effect string reads "Checkboard", unlike the label.
BENCHMARK_CAPTURE(BM_TransitionFrameFullHd, Checkerboard, "Custom Checkboard", "Left")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must precede the QGuiApplication, whose constructor picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt has already removed its own options from argv here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
