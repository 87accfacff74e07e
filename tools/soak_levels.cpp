// Plays the levels headless back to back in one process, each with the taps
// of its best run, and checks that the process does not grow: resident
// memory, open file descriptors, and the log file. scripts/soak runs it.
//
//   soak_levels [--runs N] [--log FILE] [--solutions FILE]
//
// Prints the figures; exit 1 when resident memory grew 5 % or more after the
// first round of levels, a file descriptor stayed open, or the log grew by
// more than the two lines a cleared run writes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "levels/level_play.h"
#include "levels/level_solutions.h"

namespace {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

long OpenDescriptors() {
    long n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

long Lines(const std::string& path) {
    std::ifstream in(path);
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 500;
    std::string log = "soak.log";
    std::string solutionsPath = std::string(CORSAVO_ASSET_DIR) + "/../tests/data/level_solutions.json";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--runs") runs = std::atoi(argv[i + 1]);
        else if (flag == "--log") log = argv[i + 1];
        else if (flag == "--solutions") solutionsPath = argv[i + 1];
        else {
            std::fprintf(stderr, "soak_levels: unknown option \"%s\"\n", argv[i]);
            return 2;
        }
    }
    if (runs <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: soak_levels [--runs N] [--log FILE] [--solutions FILE]\n");
        return 2;
    }
    std::map<std::string, LevelSolution> solutions;
    try {
        solutions = LevelSolutions::Read(solutionsPath, "level_solutions.json");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak_levels: %s\n", e.what());
        return 1;
    }
    std::vector<std::string> scenes;
    for (const auto& [scene, solution] : solutions) scenes.push_back(scene);
    if (scenes.empty()) {
        std::fprintf(stderr, "soak_levels: %s holds no levels\n", solutionsPath.c_str());
        return 1;
    }

    engine::Log::OpenFile(log);
    engine::Log::SetStderrLevel(engine::Log::Level::Error);
    LevelPlayer player;
    if (player.StartError()) {
        std::fprintf(stderr, "soak_levels: %s\n", player.StartError()->c_str());
        return 1;
    }
    // Caches (textures, templates, sounds) fill during the first round; the
    // figures are taken after it.
    int round = static_cast<int>(scenes.size());
    long rssStart = 0, fdStart = 0, linesStart = 0;
    int cleared = 0;
    for (int i = 0; i < runs; ++i) {
        if (i == std::min(round, runs - 1)) {
            rssStart = ResidentKb();
            fdStart = OpenDescriptors();
            linesStart = Lines(log);
        }
        const std::string& scene = scenes[static_cast<size_t>(i) % scenes.size()];
        LevelRun run = player.Play(scene, solutions[scene].taps);
        if (run.end == GameState::LevelClear) ++cleared;
    }
    long rssEnd = ResidentKb();
    long fdEnd = OpenDescriptors();
    long linesEnd = Lines(log);
    int measured = runs - std::min(round, runs - 1);
    double growth = rssStart > 0 ? 100.0 * static_cast<double>(rssEnd - rssStart) / static_cast<double>(rssStart) : 0;
    double linesPerRun = static_cast<double>(linesEnd - linesStart) / measured;
    std::printf("level runs: %d (%d cleared), figures over the last %d\n", runs, cleared, measured);
    std::printf("resident memory: %ld kB -> %ld kB (%+.2f %%)\n", rssStart, rssEnd, growth);
    std::printf("open file descriptors: %ld -> %ld\n", fdStart, fdEnd);
    std::printf("log lines: %ld -> %ld (%.2f a run)\n", linesStart, linesEnd, linesPerRun);
    // A cleared run logs two lines of its own: "LevelNNN: play begins" and its time.
    bool ok = growth < 5 && fdEnd <= fdStart && linesPerRun <= 2;
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
