// Frames of levels in play, with every system a headless run has and the
// taps of each level's committed solution: Level002 (two sweeping cannons)
// not drawn and drawn on the software renderer, and every shipped level not
// drawn. The scene loads between runs are not timed; the allocations are
// counted over timed frames only. CORSAVO_ALLOCATION_TRACE=1 writes the call
// stack of each counted allocation to stderr (pipe it through c++filt).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "allocations/counting_allocator.h"
#include "level_run.h"

namespace {

bool Tracing() {
    const char* trace = std::getenv("CORSAVO_ALLOCATION_TRACE");
    return trace != nullptr && std::string(trace) == "1";
}

void PlayFrames(benchmark::State& state, const std::string& scene, bool drawing) {
    bench::LevelRun run(drawing);
    // A first whole run grows every pool and cache.
    if (!run.Begin(scene)) {
        state.SkipWithError((scene + " does not reach play").c_str());
        return;
    }
    while (run.Frame()) {}
    run.Begin(scene);
    // The frame that ends play (records stored, the end panel shown) is
    // counted apart, as in the allocation test.
    long allocations = 0;
    long frames = 0;
    long endingAllocations = 0;
    long endings = 0;
    counting_allocator::SetTracing(Tracing());
    for (auto _ : state) {
        counting_allocator::Start();
        run.Frame();
        const long n = counting_allocator::Stop();
        if (run.State() == GameState::Playing) {
            allocations += n;
            ++frames;
        } else {
            endingAllocations += n;
            ++endings;
            state.PauseTiming();
            run.Begin(scene);
            state.ResumeTiming();
        }
    }
    counting_allocator::SetTracing(false);
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (endings > 0) {
        state.counters["allocs/ending frame"] = static_cast<double>(endingAllocations) / static_cast<double>(endings);
    }
}

void BM_Level002FramePlaying(benchmark::State& state) { PlayFrames(state, "Level002", false); }
BENCHMARK(BM_Level002FramePlaying)->Unit(benchmark::kMicrosecond);

void BM_Level002FramePlayingDrawn(benchmark::State& state) { PlayFrames(state, "Level002", true); }
// As many frames as its bare loop draws, so both time the same frames.
BENCHMARK(BM_Level002FramePlayingDrawn)->Iterations(bench::LEVEL002_DRAWN_FRAMES)->Unit(benchmark::kMicrosecond);

// BM_LevelFrame/LevelNNN for every level with a committed solution.
const bool registered = [] {
    try {
        for (const auto& [scene, taps] : bench::SolutionTaps()) {
            benchmark::RegisterBenchmark(("BM_LevelFrame/" + scene).c_str(), [scene = scene](benchmark::State& state) {
                PlayFrames(state, scene, false);
            })->Unit(benchmark::kMicrosecond);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corsavo_bench: no level frames: %s\n", e.what());
    }
    return true;
}();

}  // namespace
