// Finds fast tap sequences for the shipped levels by playing them headless
// with the deterministic clock, and writes the best of each level to a
// solutions file that the level tests replay.
//
//   solve_levels [--assets DIR] [--out FILE] [--jobs N] [--budget N] [--replays N] [LevelNNN ...]
//
// --replays: how many replays with every tap a little off make each level's
// tolerance figures (default 200; fewer for a quick look).
// Without level names it solves every assets/scenes/LevelNNN.json. --jobs runs
// are played at once, each in a worker process (a world is not shared across
// threads): several levels are solved side by side, each with its share of the
// workers, and a level solved alone has them all. Entries of levels not named
// are kept in the output file.
//
// The search itself is levels/solver.h.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <queue>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/argument_reader.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "game/game_state.h"
#include "game/star_info.h"
#include "levels/level_play.h"
#include "levels/levels_table.h"
#include "levels/solver.h"

namespace {

constexpr const char* USAGE =
    "usage: solve_levels [--assets DIR] [--out FILE] [--jobs N] [--budget N] [--replays N] [--verbose]\n"
    "                    [LevelNNN ...]\n"
    "       solve_levels [--assets DIR] --replay LevelNNN [S1,S2,...]\n"
    "\n"
    "Finds each level's fastest three-star taps and its robust run, with how often\n"
    "each clears when every tap is a little off, and writes them to FILE (default\n"
    "tests/data/level_solutions.json), keeping the entries of levels not named.\n"
    "Without level names it solves every assets/scenes/LevelNNN.json.\n"
    "  --assets DIR    data folder (default: the checkout's assets/)\n"
    "  --out FILE      the solutions file to read and update\n"
    "  --jobs N        runs played at once, in worker processes shared out among the\n"
    "                  levels being solved (default 8); the answer is the same for any N\n"
    "  --budget N      runs extended per level (default 40)\n"
    "  --replays N     replays, every tap up to 0.1 s off, per tolerance figure (default 200)\n"
    "  --verbose       print the search's progress\n"
    "  --replay LevelNNN S1,S2,...  play one run with taps at those stopwatch seconds and\n"
    "                  print how it ended; exit 0 when it clears the level\n"
    "  -h, --help      print this and exit\n";

struct Options {
    std::string assetDir;
    std::string out = "tests/data/level_solutions.json";
    int jobs = 8;
    int budget = 40;  // runs extended per level
    int replays = Solver::TOLERANCE_REPLAYS;
    bool verbose = false;
    std::vector<std::string> levels;
    /// --replay LevelNNN S1,S2,...: plays one run and prints it.
    std::string replayLevel;
    std::vector<double> replayTaps;
    bool help = false;
};

/// Reads the command line; nullopt at the first fault, which `args` then holds.
std::optional<Options> ReadOptions(ArgumentReader& args) {
    Options options;
    while (args.Next()) {
        const std::string& flag = args.Flag();
        if (args.IsHelp()) {
            options.help = true;
        } else if (flag == "--assets") {
            args.NonEmptyValue(options.assetDir, "a folder");
        } else if (flag == "--out") {
            args.NonEmptyValue(options.out, "a file");
        } else if (flag == "--jobs" || flag == "--budget" || flag == "--replays") {
            int& count = flag == "--jobs" ? options.jobs : flag == "--budget" ? options.budget : options.replays;
            args.Number(count, 1, 10000, "a value", "a count from 1 to 10000");
        } else if (flag == "--verbose") {
            if (args.NoValue()) options.verbose = true;
        } else if (flag == "--replay") {
            if (!args.NonEmptyValue(options.replayLevel, "a level name such as Level004")) continue;
            std::string list;
            if (!args.ExtraValue(list)) continue;
            for (size_t at = 0; at < list.size();) {
                size_t comma = list.find(',', at);
                std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                char* end = nullptr;
                double t = std::strtod(item.c_str(), &end);
                if (item.empty() || *end != '\0' || t < 0) {
                    args.Fail("--replay: " + Quoted(item) + " is not a time in seconds");
                    break;
                }
                options.replayTaps.push_back(t);
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        } else if (!args.IsFlag() && std::regex_match(flag, std::regex("Level[0-9]{3}"))) {
            options.levels.push_back(flag);
        } else {
            args.FailUnknown("unknown argument " + Quoted(args.Argument()) + " (levels are named like Level004)");
        }
    }
    if (args.Failed()) return std::nullopt;
    return options;
}

std::vector<std::string> ShippedLevels(const std::string& assetDir) {
    std::vector<std::string> levels;
    std::string dir = (assetDir.empty() ? std::string(CORSAVO_ASSET_DIR) : assetDir) + "/scenes";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && std::regex_match(stem, std::regex("Level[0-9]{3}"))) {
            levels.push_back(stem);
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Solves `level` in a process of its own with `workers` runs at once; its
// answer comes back through `fd`.
void SolveInChild(const Options& options, const std::string& level, const nlohmann::json& known, int workers, int fd) {
    engine::Log::SetStderrLevel(engine::Log::Level::Error);
    LevelPlayer player(options.assetDir);
    nlohmann::json entry;
    if (player.StartError()) {
        entry["error"] = *player.StartError();
    } else if (auto error = player.Enter(level)) {
        entry["error"] = *error;
    } else {
        Solver solver(player, level, options.budget, options.verbose, workers);
        solver.SetToleranceReplays(options.replays);
        entry = solver.Solve(known);
    }
    (void)engine::WriteAll(fd, entry.dump());
    close(fd);
}

struct Worker {
    std::string level;
    pid_t pid;
    int fd;
    int workers;  // its share of --jobs
};

void PrintLine(const std::string& level, const nlohmann::json& entry, int replays) {
    if (entry.contains("error")) {
        std::printf("%s: error: %s\n", level.c_str(), entry["error"].get<std::string>().c_str());
        return;
    }
    int two = 0, three = 0;
    StarInfo::GetLevelTimes(std::atoi(level.c_str() + 5), two, three);
    int limit = LevelsTable::LimitMilliseconds(three);
    std::string untapped = entry["untapped"]["end"].get<std::string>() + " at " +
                           std::to_string(entry["untapped"]["milliseconds"].get<int>()) + " ms";
    if (!entry.value("taps", nlohmann::json()).is_array()) {
        std::printf("%s: NOT CLEARED (untapped: %s; %d runs)\n", level.c_str(), untapped.c_str(),
                    entry["runs"].get<int>());
        return;
    }
    int ms = entry["milliseconds"].get<int>();
    std::printf(
        "%s: best %d ms = %.0f%% of %d, %d stars, %zu taps %s; fewest taps for 3 stars: %s; untapped: %s; "
        "one tap 0.05 s off: %d of %d clear with 3 stars; %d runs\n",
        level.c_str(), ms, 100.0 * ms / limit, limit, entry["stars"].get<int>(), entry["taps"].size(),
        entry["taps"].dump().c_str(),
        entry.contains("fewestTaps3Stars") ? std::to_string(entry["fewestTaps3Stars"].get<int>()).c_str() : "none",
        untapped.c_str(), entry["tapShifts"]["cleared3Stars"].get<int>(), entry["tapShifts"]["tried"].get<int>(),
        entry["runs"].get<int>());
    // Clear rates with every tap randomly off by up to the spread.
    auto percent = [](const nlohmann::json& value) {
        return value.is_number() ? std::to_string(static_cast<int>(std::lround(value.get<double>() * 100))) + "%"
                                 : std::string("-");
    };
    const nlohmann::json none;
    const nlohmann::json& tolerance = entry.contains("tolerance") ? entry["tolerance"] : none;
    std::string robust = "none";
    if (entry.contains("robustRun")) {
        const nlohmann::json& r = entry["robustRun"];
        robust = percent(r["tolerance"]) + " with " + std::to_string(r["taps"].size()) + " taps " + r["taps"].dump() +
                 " in " + std::to_string(r["milliseconds"].get<int>()) + " ms";
    }
    std::printf("%s: taps off by up to %.0f ms, %d replays: fastest %s, fewest taps %s, robust %s\n", level.c_str(),
                Solver::TOLERANCE_SPREAD * 1000, replays, percent(tolerance.value("taps", nlohmann::json())).c_str(),
                percent(tolerance.value("fewestTapsRun", nlohmann::json())).c_str(), robust.c_str());
}

bool WriteSolutions(const std::string& file, const nlohmann::json& solutions) {
    std::string temporary = file + ".new";
    {
        std::ofstream out(temporary);
        out << solutions.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "solve_levels: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::fprintf(stderr, "solve_levels: cannot replace %s: %s\n", file.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

// The library reports bad files as messages; anything else it throws is a fault
// worth the runtime's abort and its message.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    ArgumentReader args(argc, argv);
    std::optional<Options> options = ReadOptions(args);
    if (!options) return args.Report("solve_levels", USAGE);
    if (options->help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (!options->replayLevel.empty()) {
        engine::Log::SetStderrLevel(engine::Log::Level::Error);
        LevelPlayer player(options->assetDir);
        LevelRun run = player.Play(options->replayLevel, options->replayTaps);
        std::printf(
            "%s: %s in %d ms, %d stars, %d taps; furthest %.2f waypoints at %d ms; play began %d frames after the "
            "load\n",
            options->replayLevel.c_str(), GameStateName(run.end), run.milliseconds, run.stars, run.tapsDone,
            run.progress, run.progressMilliseconds, run.openingFrames);
        return run.end == GameState::LevelClear ? 0 : 1;
    }
    std::vector<std::string> levels = options->levels.empty() ? ShippedLevels(options->assetDir) : options->levels;
    if (levels.empty()) {
        std::fprintf(stderr, "solve_levels: no level scenes found\n");
        return 1;
    }

    nlohmann::json solutions = nlohmann::json::object();
    if (std::ifstream in(options->out); in) {
        try {
            in >> solutions;
        } catch (const nlohmann::json::exception& e) {
            std::fprintf(stderr, "solve_levels: %s: %s; not overwritten\n", options->out.c_str(), e.what());
            return 1;
        }
    }

    std::fflush(stdout);
    std::vector<Worker> running;
    size_t next = 0;
    bool failed = false;
    auto freeJobs = [&] {
        int busy = 0;
        for (const Worker& w : running) busy += w.workers;
        return options->jobs - busy;
    };
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && freeJobs() > 0) {
            // The free jobs are shared among the levels still to start, so the
            // last levels, solved while fewer run beside them, get more.
            int share = std::max(1, freeJobs() / static_cast<int>(levels.size() - next));
            int pipeFds[2];
            if (pipe(pipeFds) != 0) {
                std::perror("solve_levels: pipe");
                return 1;
            }
            pid_t pid = fork();
            if (pid == 0) {
                close(pipeFds[0]);
                SolveInChild(*options, levels[next], solutions.value(levels[next], nlohmann::json::object()), share,
                             pipeFds[1]);
                _exit(0);
            }
            close(pipeFds[1]);
            running.push_back({levels[next], pid, pipeFds[0], share});
            ++next;
        }
        // Whichever worker finishes first is reported first.
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            std::perror("solve_levels: poll");
            return 1;
        }
        size_t ready = 0;
        while (ready + 1 < fds.size() && fds[ready].revents == 0) ++ready;
        Worker worker = running[ready];
        running.erase(running.begin() + static_cast<long>(ready));
        std::string text = engine::ReadToEnd(worker.fd);
        close(worker.fd);
        int status = 0;
        waitpid(worker.pid, &status, 0);
        nlohmann::json entry = nlohmann::json::parse(text, nullptr, false);
        if (entry.is_discarded() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s: the worker failed\n", worker.level.c_str());
            failed = true;
            continue;
        }
        PrintLine(worker.level, entry, options->replays);
        std::fflush(stdout);
        if (entry.contains("error") || !entry.contains("taps")) failed = true;
        entry.erase("runs");
        if (entry.contains("error")) continue;
        solutions[worker.level] = entry;
        // Written after every level, so a long search that is stopped keeps what it found.
        if (!WriteSolutions(options->out, solutions)) return 1;
    }
    return failed ? 1 : 0;
}
