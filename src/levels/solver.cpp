#include "levels/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>
#include <random>
#include <set>

#include "game/game_state.h"

namespace {

constexpr double COARSE = 0.1;         // grid of the search, seconds
constexpr double FINE = 0.05;          // grid of the polish
constexpr double WINDOW = 2.5;         // how long before a death the first tap of a pair may come
constexpr double MAX_GAP = 3.0;        // longest reversal tried
constexpr int PASSES_PER_NODE = 6;     // extensions kept per run
constexpr double MIN_SPACING = 0.1;    // taps closer than this fall into the boat's turn
constexpr double SPAN_STEP = 0.1;      // grid of the spans of the robust search, halved twice at their ends
constexpr double SPAN_REACH = 0.8;     // how far a tap is moved looking for the end of its span
constexpr double SPAN_SPACING = 0.05;  // closest two taps may come while the spans are searched
constexpr double CENTRE_GRID = 0.01;   // the robust run's taps, in seconds
constexpr int CENTRE_PASSES = 2;
constexpr size_t ROBUST_SEEDS = 2;  // clears with the fewest taps kept for the robust search

double Snap(double seconds, double grid) { return std::round(seconds / grid) * grid; }

}  // namespace

bool Solver::Node::operator<(const Node& other) const {
    if (std::abs(run.progress - other.run.progress) > 0.02) return run.progress < other.run.progress;
    return run.progressMilliseconds > other.run.progressMilliseconds;
}

nlohmann::json Solver::Solve(const nlohmann::json& known) {
    LevelRun untapped = Play({}, 0);
    for (const char* key : {"taps", "fewestTapsRun"}) {
        if (known.contains(key) && known[key].is_array()) Play(known[key].get<Taps>(), 0);
    }
    Taps knownRobust;
    if (known.contains("robustRun") && known["robustRun"].contains("taps") && known["robustRun"]["taps"].is_array()) {
        knownRobust = known["robustRun"]["taps"].get<Taps>();
        Play(knownRobust, 0);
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
    entry["tolerance"] = {{"taps", Tolerance(best->taps, toleranceReplays)}};
    if (fewest) entry["tolerance"]["fewestTapsRun"] = Tolerance(fewest->taps, toleranceReplays);

    std::vector<Taps> seeds{best->taps};
    if (fewest) seeds.push_back(fewest->taps);
    if (!knownRobust.empty()) seeds.push_back(knownRobust);
    for (const Candidate& c : fewTaps) seeds.push_back(c.taps);
    if (auto robust = FindRobust(seeds, toleranceReplays, std::min(40, toleranceReplays))) {
        entry["robustRun"] = {{"taps", Rounded(robust->taps)},
                              {"milliseconds", robust->run.milliseconds},
                              {"stars", robust->run.stars},
                              {"tolerance", robust->tolerance}};
    }
    entry["runs"] = runs;
    return entry;
}

bool Solver::Clears(const Taps& taps) {
    ++runs;
    return player.Play(level, taps).end == GameState::LevelClear;
}

double Solver::Tolerance(const Taps& taps, int replays) {
    if (replays <= 0) return 0;
    // Offsets made from the generator's raw numbers: the standard distributions
    // may differ between libraries, and the figure must repeat everywhere.
    std::mt19937 random(TOLERANCE_SEED);
    int cleared = 0;
    for (int r = 0; r < replays; ++r) {
        Taps moved = taps;
        for (double& t : moved) {
            double unit = random() / 4294967296.0;  // [0, 1)
            t = std::max(0.0, Snap(t + (2 * unit - 1) * TOLERANCE_SPREAD, 0.001));
        }
        std::sort(moved.begin(), moved.end());
        if (Clears(moved)) ++cleared;
    }
    return std::round(1000.0 * cleared / replays) / 1000;
}

std::pair<double, double> Solver::Span(const Taps& taps, size_t first, size_t last, double step, double reach) {
    auto fits = [&](const Taps& moved) {
        if (moved[first] < 0) return false;
        if (first > 0 && moved[first] < moved[first - 1] + SPAN_SPACING) return false;
        if (last + 1 < moved.size() && moved[last] > moved[last + 1] - SPAN_SPACING) return false;
        return true;
    };
    auto shifted = [&](double by) {
        Taps moved = taps;
        for (size_t i = first; i <= last; ++i) moved[i] = Snap(moved[i] + by, 0.001);
        return moved;
    };
    double ends[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        double sign = side == 0 ? -1 : 1;
        double good = 0;
        bool stopped = false;
        for (double d = step; d <= reach + 1e-9; d += step) {
            Taps moved = shifted(sign * d);
            if (!fits(moved) || !Clears(moved)) {
                stopped = true;
                break;
            }
            good = d;
        }
        // A quarter of a step's precision where the span ended.
        for (double part = step / 2; stopped && part > step / 5; part /= 2) {
            Taps half = shifted(sign * (good + part));
            if (fits(half) && Clears(half)) good += part;
        }
        ends[side] = sign * good;
    }
    return {ends[0], ends[1]};
}

Taps Solver::Centred(Taps taps) {
    if (taps.empty()) return taps;
    auto centre = [&](size_t first, size_t last) {
        auto [lo, hi] = Span(taps, first, last, SPAN_STEP, SPAN_REACH);
        double by = (lo + hi) / 2;
        if (std::abs(by) < 1e-9) return;
        Taps moved = taps;
        for (size_t i = first; i <= last; ++i) moved[i] = Snap(moved[i] + by, CENTRE_GRID);
        std::sort(moved.begin(), moved.end());
        if (Clears(moved)) taps = std::move(moved);
    };
    for (int pass = 0; pass < CENTRE_PASSES; ++pass) {
        const Taps& before = taps;
        for (size_t i = 0; i + 1 < taps.size(); i += 2) centre(i, i + 1);
        for (size_t i = 0; i < taps.size(); ++i) centre(i, i);
        if (taps == before) break;  // every tap already sits in its middle
    }
    return taps;
}

Taps Solver::WithoutNeedlessPairs(Taps taps) {
    for (size_t i = 0; i + 1 < taps.size();) {
        Taps dropped = taps;
        dropped.erase(dropped.begin() + static_cast<long>(i), dropped.begin() + static_cast<long>(i) + 2);
        if (Clears(dropped)) taps = std::move(dropped);
        else ++i;
    }
    return taps;
}

namespace {

double ShortestGap(const Taps& taps) {
    double shortest = 1e9;
    for (size_t i = 1; i < taps.size(); ++i) shortest = std::min(shortest, taps[i] - taps[i - 1]);
    return shortest;
}

}  // namespace

std::optional<Solver::Robust> Solver::FindRobust(const std::vector<Taps>& seeds, int replays, int estimateReplays) {
    std::optional<Robust> chosen;
    std::set<Taps> tried;
    for (const Taps& seed : seeds) {
        if (!tried.insert(seed).second || !Clears(seed)) continue;
        Taps plan = Centred(WithoutNeedlessPairs(seed));
        if (!tried.insert(plan).second && plan != seed) continue;
        Robust candidate{plan, {}, Tolerance(plan, estimateReplays)};
        // Equal figures: fewer taps, then longer gaps between them.
        bool better = !chosen || candidate.tolerance > chosen->tolerance ||
                      (candidate.tolerance == chosen->tolerance &&
                       (plan.size() < chosen->taps.size() ||
                        (plan.size() == chosen->taps.size() && ShortestGap(plan) > ShortestGap(chosen->taps))));
        if (verbose) {
            std::fprintf(stderr, "%s robust seed %s -> %s: %.3f\n", level.c_str(), Rounded(seed).dump().c_str(),
                         Rounded(plan).dump().c_str(), candidate.tolerance);
        }
        if (better) chosen = std::move(candidate);
    }
    if (!chosen) return std::nullopt;
    chosen->run = player.Play(level, chosen->taps);
    ++runs;
    chosen->tolerance = Tolerance(chosen->taps, replays);
    return chosen;
}

nlohmann::json Solver::Rounded(const Taps& taps) {
    nlohmann::json list = nlohmann::json::array();
    for (double t : taps) list.push_back(std::round(t * 1000) / 1000);
    return list;
}

// Plays `taps`; a run that cannot beat the best clear any more stops early.
LevelRun Solver::Play(const Taps& taps, int stopAfterMilliseconds) {
    ++runs;
    LevelPlayer::Options options;
    options.maxSeconds = stopAfterMilliseconds > 0 ? stopAfterMilliseconds / 1000.0 : 120;
    LevelRun run = player.Play(level, taps, options);
    Record(taps, run);
    return run;
}

void Solver::Record(const Taps& taps, const LevelRun& run) {
    if (run.end != GameState::LevelClear) return;
    bool known = std::any_of(fewTaps.begin(), fewTaps.end(), [&](const Candidate& c) { return c.taps == taps; });
    if (!known) {
        fewTaps.push_back({taps, run});
        std::sort(fewTaps.begin(), fewTaps.end(), [](const Candidate& a, const Candidate& b) {
            if (a.taps.size() != b.taps.size()) return a.taps.size() < b.taps.size();
            return a.run.milliseconds < b.run.milliseconds;
        });
        if (fewTaps.size() > ROBUST_SEEDS) fewTaps.pop_back();
    }
    if (!best || run.milliseconds < best->run.milliseconds ||
        (run.milliseconds == best->run.milliseconds && taps.size() < best->taps.size())) {
        best = Candidate{taps, run};
    }
    if (run.stars == 3 && (!fewest || taps.size() < fewest->taps.size() ||
                           (taps.size() == fewest->taps.size() && run.milliseconds < fewest->run.milliseconds))) {
        fewest = Candidate{taps, run};
    }
}

// Runs that extend `node` with one pair of taps before its end and get
// further than it did (or clear): those of the smallest reversal that gets
// past at all. A coarse grid goes first, so that a hazard that needs a long
// wait is found quickly; the finer grid is tried only when it finds none.
std::vector<Solver::Node> Solver::Extend(const Node& node) {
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

void Solver::Search(const LevelRun& untapped) {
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
std::pair<int, int> Solver::TapShifts(const Taps& taps) {
    int tried = 0, cleared = 0;
    for (size_t i = 0; i < taps.size(); ++i) {
        for (double step : {-FINE, FINE}) {
            Taps moved = taps;
            moved[i] = Snap(moved[i] + step, 0.001);
            if (moved[i] < 0 || (i > 0 && moved[i] <= moved[i - 1]) ||
                (i + 1 < moved.size() && moved[i] >= moved[i + 1])) {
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
void Solver::Polish() {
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
