// What the device thread does for each block: take it from the mix made ahead. The worker's
// side (making the mix) is outside the timing; the goal is under 5 us for 512 frames.
#include "platform/audio/MixRing.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using canterel::platform::audio::MixRing;

namespace {

void BM_DeviceBlock(benchmark::State& state) {
    const auto frames = static_cast<int>(state.range(0));
    MixRing ring(4 * 8192, 8192, 1024, 256);
    std::vector<float> made(2 * static_cast<size_t>(frames), 0.25f);
    std::vector<float> block(made.size());
    for (auto _ : state) {
        while (ring.wanted() >= frames)
            ring.push(made.data(), frames);
        const auto start = std::chrono::steady_clock::now();
        ring.pull(block.data(), frames);
        benchmark::DoNotOptimize(block.data());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["underruns"] = static_cast<double>(ring.underruns());
}
BENCHMARK(BM_DeviceBlock)->Arg(256)->Arg(512)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
