// Finds fast tap sequences for the shipped levels by playing them headless
// with the deterministic clock, and writes the best of each level to a
// solutions file that the level tests replay.
//
//   solve_levels [--assets DIR] [--out FILE] [--jobs N] [--budget N] [LevelNNN ...]
//
// Without level names it solves every assets/scenes/LevelNNN.json. Levels are
// solved in parallel, one worker process each (a world is not shared across
// threads). Entries of levels not named are kept in the output file.
//
// The search: a boat that dies at time D needs a reversal before D and a
// second one to go on; so a run is extended by a pair of taps (t, t + gap)
// shortly before its death, trying small delays first, and the runs that get
// further along the path are extended in turn, best first. Each clear found
// is then polished tap by tap on a finer grid, and pairs are dropped where the
// clear survives without them. The runs already in the output file are
// replayed first, so a new search never loses a better run found before.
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

#include "app/level_play.h"
#include "app/levels_table.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/star_info.h"

namespace {

using Taps = std::vector<double>;

constexpr double COARSE = 0.1;      // grid of the search, seconds
constexpr double FINE = 0.05;       // grid of the polish
constexpr double WINDOW = 2.5;      // how long before a death the first tap of a pair may come
constexpr double MAX_GAP = 3.0;     // longest reversal tried
constexpr int PASSES_PER_NODE = 6;  // extensions kept per run
constexpr double MIN_SPACING = 0.1; // taps closer than this fall into the boat's turn

struct Options {
    std::string assetDir;
    std::string out = "tests/data/level_solutions.json";
    int jobs = 8;
    int budget = 40;  // runs extended per level
    bool verbose = false;
    std::vector<std::string> levels;
    /// --replay LevelNNN S1,S2,...: plays one run and prints it.
    std::string replayLevel;
    std::vector<double> replayTaps;
};

double Snap(double seconds, double grid) { return std::round(seconds / grid) * grid; }

struct Candidate {
    Taps taps;
    LevelRun run;
};

class Solver {
public:
    Solver(LevelPlayer& player, std::string level, int budget, bool verbose)
        : player(player), level(std::move(level)), budget(budget), verbose(verbose) {}

    /// `known`: the level's entry from an earlier search, if any; its runs are
    /// replayed first, so that a new search keeps them unless it beats them.
    nlohmann::json Solve(const nlohmann::json& known) {
        LevelRun untapped = Play({}, 0);
        for (const char* key : {"taps", "fewestTapsRun"}) {
            if (known.contains(key) && known[key].is_array()) Play(known[key].get<Taps>(), 0);
        }
        Search(untapped);
        if (best) Polish();
        nlohmann::json entry;
        entry["untapped"] = {{"end", GameStateName(untapped.end)}, {"milliseconds", untapped.milliseconds}};
        entry["runs"] = runs;
        if (!best) {
            entry["solved"] = false;
            return entry;
        }
        entry["taps"] = Rounded(best->taps);
        entry["milliseconds"] = best->run.milliseconds;
        entry["stars"] = best->run.stars;
        if (fewest) {
            entry["fewestTaps3Stars"] = fewest->taps.size();
            entry["fewestTapsRun"] = Rounded(fewest->taps);
        }
        auto [tried, cleared] = TapShifts(best->taps);
        entry["tapShifts"] = {{"tried", tried}, {"cleared3Stars", cleared}};
        return entry;
    }

private:
    static nlohmann::json Rounded(const Taps& taps) {
        nlohmann::json list = nlohmann::json::array();
        for (double t : taps) list.push_back(std::round(t * 1000) / 1000);
        return list;
    }

    // Plays `taps`; a run that cannot beat the best clear any more stops early.
    LevelRun Play(const Taps& taps, int stopAfterMilliseconds) {
        ++runs;
        LevelPlayer::Options options;
        options.maxSeconds = stopAfterMilliseconds > 0 ? stopAfterMilliseconds / 1000.0 : 120;
        LevelRun run = player.Play(level, taps, options);
        Record(taps, run);
        return run;
    }

    int StopAfter() const { return best ? best->run.milliseconds : 0; }

    void Record(const Taps& taps, const LevelRun& run) {
        if (run.end != GameState::LevelClear) return;
        if (!best || run.milliseconds < best->run.milliseconds ||
            (run.milliseconds == best->run.milliseconds && taps.size() < best->taps.size())) {
            best = Candidate{taps, run};
        }
        if (run.stars == 3 && (!fewest || taps.size() < fewest->taps.size() ||
                               (taps.size() == fewest->taps.size() && run.milliseconds < fewest->run.milliseconds))) {
            fewest = Candidate{taps, run};
        }
    }

    struct Node {
        Taps taps;
        LevelRun run;
        // Best first: further along the path, then sooner there.
        bool operator<(const Node& other) const {
            if (std::abs(run.progress - other.run.progress) > 0.02) return run.progress < other.run.progress;
            return run.progressMilliseconds > other.run.progressMilliseconds;
        }
    };

    // Runs that extend `node` with one pair of taps before its end and get
    // further than it did (or clear): those of the smallest reversal that gets
    // past at all. A coarse grid goes first, so that a hazard that needs a long
    // wait is found quickly; the finer grid is tried only when it finds none.
    std::vector<Node> Extend(const Node& node) {
        std::vector<Node> passes;
        double end = (node.run.hitMilliseconds >= 0 ? node.run.hitMilliseconds : node.run.milliseconds) / 1000.0;
        double after = node.taps.empty() ? 0 : node.taps.back() + MIN_SPACING;
        double from = std::max(after, end - WINDOW);
        std::set<std::pair<long, long>> tried;
        for (double grid : {2 * COARSE, COARSE}) {
            for (double gap = grid; gap <= MAX_GAP + 1e-9 && passes.size() < PASSES_PER_NODE; gap += grid) {
                for (double t = Snap(end - grid, grid); t >= from - 1e-9 && passes.size() < PASSES_PER_NODE; t -= grid) {
                    double first = Snap(t, 0.001), second = Snap(t + gap, 0.001);
                    if (!tried.insert({std::lround(first * 1000), std::lround(second * 1000)}).second) continue;
                    Taps taps = node.taps;
                    taps.push_back(first);
                    taps.push_back(second);
                    LevelRun run = Play(taps, StopAfter());
                    if (verbose) {
                        std::fprintf(stderr, "%s %s -> %s %d %.2f\n", level.c_str(), Rounded(taps).dump().c_str(),
                                     GameStateName(run.end), run.milliseconds, run.progress);
                    }
                    bool further = run.progress > node.run.progress + 0.02;
                    if (run.end == GameState::LevelClear || (further && run.end == GameState::GameOver)) {
                        passes.push_back({std::move(taps), run});
                    }
                }
                if (!passes.empty()) return passes;
            }
        }
        return passes;
    }

    void Search(const LevelRun& untapped) {
        std::priority_queue<Node> open;
        if (untapped.end != GameState::LevelClear) open.push({{}, untapped});
        int expanded = 0;
        while (!open.empty() && expanded < budget) {
            Node node = open.top();
            open.pop();
            // Already slower than the best clear where it stands: nothing to win.
            if (best && node.run.progressMilliseconds >= best->run.milliseconds) continue;
            ++expanded;
            for (Node& next : Extend(node)) {
                if (next.run.end != GameState::LevelClear) open.push(std::move(next));
            }
        }
    }

    // How forgiving a run is: each tap alone moved a fine step earlier and
    // later; the number of those runs, and how many still clear with 3 stars.
    // A player's taps are never frame-exact.
    std::pair<int, int> TapShifts(const Taps& taps) {
        int tried = 0, cleared = 0;
        for (size_t i = 0; i < taps.size(); ++i) {
            for (double step : {-FINE, FINE}) {
                Taps moved = taps;
                moved[i] = Snap(moved[i] + step, 0.001);
                if (moved[i] < 0 || (i > 0 && moved[i] <= moved[i - 1]) || (i + 1 < moved.size() && moved[i] >= moved[i + 1])) {
                    continue;
                }
                ++tried;
                LevelRun run = player.Play(level, moved);
                if (run.end == GameState::LevelClear && run.stars == 3) ++cleared;
            }
        }
        return {tried, cleared};
    }

    // Moves each tap by the fine grid while that clears faster, then drops
    // pairs of taps that the clear does not need.
    void Polish() {
        Taps taps = best->taps;
        for (bool improved = true; improved;) {
            improved = false;
            for (size_t i = 0; i < taps.size(); ++i) {
                for (double step : {-FINE, FINE, -2 * FINE, 2 * FINE}) {
                    Taps moved = taps;
                    moved[i] = Snap(moved[i] + step, 0.001);
                    if (moved[i] < 0) continue;
                    if (i > 0 && moved[i] < moved[i - 1] + MIN_SPACING / 2) continue;
                    if (i + 1 < moved.size() && moved[i] > moved[i + 1] - MIN_SPACING / 2) continue;
                    int before = best->run.milliseconds;
                    Play(moved, before);
                    if (best->run.milliseconds < before) {
                        taps = best->taps;
                        improved = true;
                        break;
                    }
                }
            }
        }
        if (!fewest) return;
        Taps fewer = fewest->taps;
        for (size_t i = 0; i + 1 < fewer.size();) {
            Taps dropped = fewer;
            dropped.erase(dropped.begin() + static_cast<long>(i), dropped.begin() + static_cast<long>(i) + 2);
            LevelRun run = Play(dropped, 0);
            if (run.end == GameState::LevelClear && run.stars == 3) fewer = dropped;
            else ++i;
        }
    }

    LevelPlayer& player;
    std::string level;
    int budget;
    bool verbose;
    int runs = 0;
    std::optional<Candidate> best;
    std::optional<Candidate> fewest;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "solve_levels: %s needs a value\n", flag);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto number = [&](const char* flag, int& out) {
            auto text = value(flag);
            if (!text) return false;
            char* end = nullptr;
            long n = std::strtol(text->c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 10000) {
                std::fprintf(stderr, "solve_levels: %s: \"%s\" is not a count from 1 to 10000\n", flag, text->c_str());
                return false;
            }
            out = static_cast<int>(n);
            return true;
        };
        if (arg == "--assets") {
            auto v = value("--assets");
            if (!v) return std::nullopt;
            options.assetDir = *v;
        } else if (arg == "--out") {
            auto v = value("--out");
            if (!v) return std::nullopt;
            options.out = *v;
        } else if (arg == "--jobs") {
            if (!number("--jobs", options.jobs)) return std::nullopt;
        } else if (arg == "--budget") {
            if (!number("--budget", options.budget)) return std::nullopt;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--replay") {
            auto name = value("--replay");
            if (!name) return std::nullopt;
            options.replayLevel = *name;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                std::string list = argv[++i];
                for (size_t at = 0; at < list.size();) {
                    size_t comma = list.find(',', at);
                    std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                    char* end = nullptr;
                    double t = std::strtod(item.c_str(), &end);
                    if (item.empty() || *end != '\0' || t < 0) {
                        std::fprintf(stderr, "solve_levels: --replay: \"%s\" is not a time in seconds\n", item.c_str());
                        return std::nullopt;
                    }
                    options.replayTaps.push_back(t);
                    if (comma == std::string::npos) break;
                    at = comma + 1;
                }
            }
        } else if (std::regex_match(arg, std::regex("Level[0-9]{3}"))) {
            options.levels.push_back(arg);
        } else {
            std::fprintf(stderr, "solve_levels: unknown argument \"%s\" (levels are named like Level004)\n", arg.c_str());
            return std::nullopt;
        }
    }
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

// Solves `level` in a worker process; its answer comes back through `fd`.
void SolveInChild(const Options& options, const std::string& level, const nlohmann::json& known, int fd) {
    engine::Log::SetStderrLevel(engine::Log::Level::Error);
    LevelPlayer player(options.assetDir);
    nlohmann::json entry;
    if (player.StartError()) {
        entry["error"] = *player.StartError();
    } else if (auto error = player.Enter(level)) {
        entry["error"] = *error;
    } else {
        entry = Solver(player, level, options.budget, options.verbose).Solve(known);
    }
    std::string text = entry.dump();
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, data, left);
        if (n <= 0) break;
        data += n;
        left -= static_cast<size_t>(n);
    }
    close(fd);
}

struct Worker {
    std::string level;
    pid_t pid;
    int fd;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

void PrintLine(const std::string& level, const nlohmann::json& entry) {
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
        std::printf("%s: NOT CLEARED (untapped: %s; %d runs)\n", level.c_str(), untapped.c_str(), entry["runs"].get<int>());
        return;
    }
    int ms = entry["milliseconds"].get<int>();
    std::printf("%s: best %d ms = %.0f%% of %d, %d stars, %zu taps %s; fewest taps for 3 stars: %s; untapped: %s; "
                "one tap 0.05 s off: %d of %d clear with 3 stars; %d runs\n",
                level.c_str(), ms, 100.0 * ms / limit, limit, entry["stars"].get<int>(), entry["taps"].size(),
                entry["taps"].dump().c_str(),
                entry.contains("fewestTaps3Stars") ? std::to_string(entry["fewestTaps3Stars"].get<int>()).c_str() : "none",
                untapped.c_str(), entry["tapShifts"]["cleared3Stars"].get<int>(), entry["tapShifts"]["tried"].get<int>(),
                entry["runs"].get<int>());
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

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return 2;
    if (!options->replayLevel.empty()) {
        engine::Log::SetStderrLevel(engine::Log::Level::Error);
        LevelPlayer player(options->assetDir);
        LevelRun run = player.Play(options->replayLevel, options->replayTaps);
        std::printf("%s: %s in %d ms, %d stars, %d taps; furthest %.2f waypoints at %d ms; play began %d frames after the load\n",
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
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && static_cast<int>(running.size()) < options->jobs) {
            int pipeFds[2];
            if (pipe(pipeFds) != 0) {
                std::perror("solve_levels: pipe");
                return 1;
            }
            pid_t pid = fork();
            if (pid == 0) {
                close(pipeFds[0]);
                SolveInChild(*options, levels[next], solutions.value(levels[next], nlohmann::json::object()), pipeFds[1]);
                _exit(0);
            }
            close(pipeFds[1]);
            running.push_back({levels[next], pid, pipeFds[0]});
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
        std::string text = ReadAll(worker.fd);
        int status = 0;
        waitpid(worker.pid, &status, 0);
        nlohmann::json entry = nlohmann::json::parse(text, nullptr, false);
        if (entry.is_discarded() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s: the worker failed\n", worker.level.c_str());
            failed = true;
            continue;
        }
        PrintLine(worker.level, entry);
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
