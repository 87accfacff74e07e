// Resident memory of a headless game that draws, as the game's --headless
// does: after the start screen's first second, and after ten levels played
// to their end with their solutions' taps. Run it alone in a fresh process
// (scripts/bench does), since other benchmarks in the same process grow it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "level_run.h"

namespace {

/// The process's resident and peak resident memory in bytes, from /proc.
std::pair<double, double> ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double rss = 0;
    double peak = 0;
    while (status >> key) {
        double kilobytes = 0;
        if (key == "VmRSS:" && status >> kilobytes) rss = kilobytes * 1024;
        if (key == "VmHWM:" && status >> kilobytes) peak = kilobytes * 1024;
    }
    return {rss, peak};
}

void BM_MemoryAfterStartAndTenLevels(benchmark::State& state) {
    for (auto _ : state) {
        bench::LevelRun run(true);
        for (int i = 0; i < 60; ++i) run.World().Step(bench::FRAME);
        auto [startRss, startPeak] = ResidentBytes();
        int played = 0;
        for (const auto& [scene, taps] : bench::SolutionTaps()) {
            if (played == 10) break;
            if (!run.Begin(scene)) {
                state.SkipWithError((scene + " does not reach play").c_str());
                return;
            }
            while (run.Frame()) {}
            ++played;
        }
        auto [afterRss, afterPeak] = ResidentBytes();
        state.counters["start_rss_bytes"] = startRss;
        state.counters["start_peak_bytes"] = startPeak;
        state.counters["after_10_levels_rss_bytes"] = afterRss;
        state.counters["after_10_levels_peak_bytes"] = afterPeak;
    }
}
BENCHMARK(BM_MemoryAfterStartAndTenLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
