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

#include "app/argument_reader.h"
#include "engine/core/log.h"
#include "levels/level_play.h"
#include "levels/level_solutions.h"

namespace {

constexpr const char* USAGE =
    "usage: soak_levels [--runs N] [--log FILE] [--solutions FILE]\n"
    "\n"
    "Plays the solved levels back to back in one process and checks that resident\n"
    "memory, open file descriptors and the log do not grow. Exit 0 when they hold.\n"
    "  --runs N          level runs in all, 1 to 1000000 (default 500)\n"
    "  --log FILE        the log file the runs write (default soak.log)\n"
    "  --solutions FILE  the runs to play (default tests/data/level_solutions.json)\n"
    "  -h, --help        print this and exit\n";

constexpr int MAX_RUNS = 1000000;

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
    ArgumentReader args(argc, argv);
    while (args.Next()) {
        const std::string& flag = args.Flag();
        if (args.IsHelp()) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (flag == "--runs") args.Number(runs, 1, MAX_RUNS, "a number of runs", "a number of runs from 1 to 1000000");
        else if (flag == "--log") args.NonEmptyValue(log, "a file");
        else if (flag == "--solutions") args.NonEmptyValue(solutionsPath, "a file");
        else args.FailUnknown("unknown argument " + Quoted(args.Argument()));
    }
    if (args.Failed()) return args.Report("soak_levels", USAGE);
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
