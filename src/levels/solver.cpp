#include "levels/solver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <random>
#include <set>
#include <utility>

#include "engine/core/file_io.h"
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

constexpr ReplayPool::Ticket NO_TICKET = std::numeric_limits<ReplayPool::Ticket>::max();

double Snap(double seconds, double grid) { return std::round(seconds / grid) * grid; }

Taps WithoutPair(Taps taps, size_t first) {
    taps.erase(taps.begin() + static_cast<long>(first), taps.begin() + static_cast<long>(first) + 2);
    return taps;
}

// Forgets the runs of `tickets` not taken yet.
void DropEach(ReplayPool& pool, const std::vector<ReplayPool::Ticket>& tickets) {
    for (ReplayPool::Ticket ticket : tickets) pool.Drop(ticket);
}

}  // namespace

Solver::Solver(LevelPlayer& player, std::string level, int budget, bool verbose, int jobs)
    : player(player), level(std::move(level)), jobs(std::max(1, jobs)),
      pool(std::make_unique<ReplayPool>(player, this->level, this->jobs)), budget(budget), verbose(verbose) {}

bool Solver::Node::operator<(const Node& other) const {
    if (std::abs(run.progress - other.run.progress) > 0.02) return run.progress < other.run.progress;
    return run.progressMilliseconds > other.run.progressMilliseconds;
}

nlohmann::json Solver::Solve(const nlohmann::json& known) {
    std::vector<Taps> first{{}};  // the untapped run, then the known ones
    for (const char* key : {"taps", "fewestTapsRun"}) {
        if (known.contains(key) && known[key].is_array()) first.push_back(known[key].get<Taps>());
    }
    Taps knownRobust;
    if (known.contains("robustRun") && known["robustRun"].contains("taps") && known["robustRun"]["taps"].is_array()) {
        knownRobust = known["robustRun"]["taps"].get<Taps>();
        first.push_back(knownRobust);
    }
    Tickets tickets = SubmitAll(first, 0);
    LevelRun untapped = Played(tickets[0], first[0], 0);
    for (size_t i = 1; i < first.size(); ++i) Played(tickets[i], first[i], 0);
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
    // The figures of the fastest and fewest-taps runs, played together.
    std::vector<Taps> shifts = TapShifts(best->taps);
    Tickets shiftTickets = SubmitAll(shifts, 0);
    Tickets fastestTickets = SubmitTolerance(best->taps, toleranceReplays);
    Tickets fewestTickets = fewest ? SubmitTolerance(fewest->taps, toleranceReplays) : Tickets{};
    int shiftsCleared = 0;
    for (ReplayPool::Ticket ticket : shiftTickets) {
        LevelRun run = pool->Take(ticket, Seconds(0));
        if (run.end == GameState::LevelClear && run.stars == 3) ++shiftsCleared;
    }
    entry["tapShifts"] = {{"tried", shifts.size()}, {"cleared3Stars", shiftsCleared}};
    entry["tolerance"] = {{"taps", toleranceReplays > 0 ? Share(ClearedOf(fastestTickets), toleranceReplays) : 0.0}};
    if (fewest) {
        entry["tolerance"]["fewestTapsRun"] =
            toleranceReplays > 0 ? Share(ClearedOf(fewestTickets), toleranceReplays) : 0.0;
    }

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

double Solver::Seconds(int stopAfterMilliseconds) {
    return stopAfterMilliseconds > 0 ? stopAfterMilliseconds / 1000.0 : LevelPlayer::Options{}.maxSeconds;
}

Solver::Tickets Solver::SubmitAll(const std::vector<Taps>& list, int stopAfterMilliseconds) {
    Tickets tickets;
    tickets.reserve(list.size());
    for (const Taps& taps : list) tickets.push_back(pool->Submit(taps, Seconds(stopAfterMilliseconds)));
    return tickets;
}

LevelRun Solver::Played(ReplayPool::Ticket ticket, const Taps& taps, int stopAfterMilliseconds) {
    ++runs;
    LevelRun run = pool->Take(ticket, Seconds(stopAfterMilliseconds));
    Record(taps, run);
    return run;
}

bool Solver::Cleared(ReplayPool::Ticket ticket) {
    ++runs;
    return pool->Take(ticket, Seconds(0)).end == GameState::LevelClear;
}

bool Solver::Clears(const Taps& taps) { return Cleared(pool->Submit(taps, Seconds(0))); }

double Solver::Tolerance(const Taps& taps, int replays) {
    if (replays <= 0) return 0;
    return Share(ClearedOf(SubmitTolerance(taps, replays)), replays);
}

Solver::Tickets Solver::SubmitTolerance(const Taps& taps, int replays, int from) {
    // Offsets made from the generator's raw numbers: the standard distributions
    // may differ between libraries, and the figure must repeat everywhere.
    // The first replays of a longer figure are those of a shorter one.
    std::mt19937 random(TOLERANCE_SEED);
    std::vector<Taps> replayed;
    for (int r = 0; r < replays; ++r) {
        Taps moved = taps;
        for (double& t : moved) {
            double unit = random() / 4294967296.0;  // [0, 1)
            t = std::max(0.0, Snap(t + (2 * unit - 1) * TOLERANCE_SPREAD, 0.001));
        }
        if (r < from) continue;
        std::sort(moved.begin(), moved.end());
        replayed.push_back(std::move(moved));
    }
    return SubmitAll(replayed, 0);
}

int Solver::ClearedOf(const Tickets& tickets) {
    int cleared = 0;
    for (ReplayPool::Ticket ticket : tickets) cleared += Cleared(ticket) ? 1 : 0;
    return cleared;
}

namespace {

// Whether `moved` keeps the taps `first`..`last` in their place among the others.
bool Fits(const Taps& moved, size_t first, size_t last) {
    if (moved[first] < 0) return false;
    if (first > 0 && moved[first] < moved[first - 1] + SPAN_SPACING) return false;
    if (last + 1 < moved.size() && moved[last] > moved[last + 1] - SPAN_SPACING) return false;
    return true;
}

Taps Shifted(const Taps& taps, size_t first, size_t last, double by) {
    Taps moved = taps;
    for (size_t i = first; i <= last; ++i) moved[i] = Snap(moved[i] + by, 0.001);
    return moved;
}

// A quarter of a step's precision where a span ended.
std::vector<double> SpanParts(double step) {
    std::vector<double> parts;
    for (double part = step / 2; part > step / 5; part /= 2) parts.push_back(part);
    return parts;
}

}  // namespace

// Both sides' steps outward are submitted at once, side by side, so that the
// workers play the nearest steps of both first.
Solver::SpanSearch Solver::SubmitSpan(const Taps& taps, size_t first, size_t last, double step, double reach) {
    SpanSearch search;
    search.taps = taps;
    search.first = first;
    search.last = last;
    search.step = step;
    search.sides[0].sign = -1;
    search.sides[1].sign = 1;
    for (SpanSide& side : search.sides) {
        for (double d = step; d <= reach + 1e-9; d += step) {
            if (!Fits(Shifted(taps, first, last, side.sign * d), first, last)) {
                side.unfit = true;
                break;
            }
            side.steps.push_back(d);
        }
    }
    for (size_t k = 0; k < std::max(search.sides[0].steps.size(), search.sides[1].steps.size()); ++k) {
        for (SpanSide& side : search.sides) {
            if (k < side.steps.size()) {
                side.tickets.push_back(pool->Submit(Shifted(taps, first, last, side.sign * side.steps[k]), Seconds(0)));
            }
        }
    }
    return search;
}

void Solver::ReadSpanSide(SpanSearch& search, SpanSide& side) {
    std::vector<double> parts = SpanParts(search.step);
    if (!side.stopped) {
        // Each side reads its steps in order, up to the first that does not
        // fit or does not clear.
        if (side.read < side.steps.size()) {
            if (Cleared(side.tickets[side.read])) {
                side.good = side.steps[side.read++];
                return;
            }
            side.stopped = true;
            DropEach(*pool, side.tickets);
        } else {
            side.stopped = side.unfit;
            if (!side.stopped) {
                side.done = true;
                return;
            }
        }
        // Each part is tried from where the ones before it left the end: every
        // end they could leave is played at once, as a tree, in heap order.
        for (size_t depth = 0; depth < parts.size(); ++depth) {
            for (size_t path = 0; path < (size_t{1} << depth); ++path) {
                double at = side.good;
                for (size_t j = 0; j < depth; ++j) {
                    if (path & (size_t{1} << (depth - 1 - j))) at += parts[j];
                }
                at += parts[depth];
                Taps moved = Shifted(search.taps, search.first, search.last, side.sign * at);
                side.refining.push_back(Fits(moved, search.first, search.last) ? pool->Submit(moved, Seconds(0))
                                                                               : NO_TICKET);
            }
        }
        side.done = parts.empty();
        return;
    }
    // Heap order: the children of n are 2n + 1 (not cleared) and 2n + 2 (cleared).
    bool clears = side.refining[side.node] != NO_TICKET && Cleared(side.refining[side.node]);
    if (clears) side.good += parts[side.depth];
    side.node = 2 * side.node + (clears ? 2 : 1);
    if (++side.depth == parts.size()) {
        DropEach(*pool, side.refining);
        side.done = true;
    }
}

// The sides are read as their runs come in, so that a side whose end is
// known has its refinement played while the other is still stepping out.
std::pair<double, double> Solver::ReadSpan(SpanSearch& search) {
    auto next = [](const SpanSide& side) {
        if (!side.stopped) return side.read < side.steps.size() ? side.tickets[side.read] : NO_TICKET;
        return side.refining[side.node];
    };
    for (;;) {
        bool progressed = false;
        Tickets wanted;
        for (SpanSide& side : search.sides) {
            while (!side.done && (next(side) == NO_TICKET || pool->Ready(next(side)))) {
                ReadSpanSide(search, side);
                progressed = true;
            }
            if (!side.done) wanted.push_back(next(side));
        }
        if (wanted.empty()) break;
        if (progressed) continue;
        if (!pool->WaitAny(wanted)) {
            // Alone: the runs are played as they are read.
            for (SpanSide& side : search.sides) {
                if (!side.done) {
                    ReadSpanSide(search, side);
                    break;
                }
            }
        }
    }
    return {search.sides[0].sign * search.sides[0].good, search.sides[1].sign * search.sides[1].good};
}

void Solver::DropSpan(SpanSearch& search) {
    for (SpanSide& side : search.sides) {
        DropEach(*pool, side.tickets);
        for (ReplayPool::Ticket ticket : side.refining) {
            if (ticket != NO_TICKET) pool->Drop(ticket);
        }
    }
}

Taps Solver::Centred(Taps taps) {
    if (taps.empty()) return taps;
    for (int pass = 0; pass < CENTRE_PASSES; ++pass) {
        const Taps before = taps;
        // Each pair of taps together, then each tap alone.
        std::vector<std::pair<size_t, size_t>> groups;
        for (size_t i = 0; i + 1 < taps.size(); i += 2) groups.emplace_back(i, i + 1);
        for (size_t i = 0; i < taps.size(); ++i) groups.emplace_back(i, i);
        std::optional<SpanSearch> ahead;  // the next group's span, searched from the taps as they will be
        for (size_t g = 0; g < groups.size(); ++g) {
            auto [first, last] = groups[g];
            SpanSearch search = ahead ? std::move(*ahead) : SubmitSpan(taps, first, last, SPAN_STEP, SPAN_REACH);
            ahead.reset();
            auto [lo, hi] = ReadSpan(search);
            double by = (lo + hi) / 2;
            if (std::abs(by) < 1e-9) continue;
            Taps moved = taps;
            for (size_t i = first; i <= last; ++i) moved[i] = Snap(moved[i] + by, CENTRE_GRID);
            std::sort(moved.begin(), moved.end());
            ReplayPool::Ticket ticket = pool->Submit(moved, Seconds(0));
            // The middle of a span nearly always clears: with workers, the next
            // group's span is searched from the moved taps meanwhile.
            if (pool->Workers() > 1 && g + 1 < groups.size()) {
                ahead = SubmitSpan(moved, groups[g + 1].first, groups[g + 1].second, SPAN_STEP, SPAN_REACH);
            }
            if (Cleared(ticket)) {
                taps = std::move(moved);
            } else if (ahead) {
                DropSpan(*ahead);
                ahead.reset();
            }
        }
        if (taps == before) break;  // every tap already sits in its middle
    }
    return taps;
}

std::vector<Taps> Solver::PairDrops(const Taps& taps, size_t from) {
    std::vector<Taps> tries;
    for (size_t i = from; i + 1 < taps.size(); ++i) tries.push_back(WithoutPair(taps, i));
    return tries;
}

Taps Solver::WithoutNeedlessPairs(Taps taps, Tickets ahead) {
    for (size_t from = 0; from + 1 < taps.size();) {
        // Every pair from `from` on is tried at once; the first that the clear
        // does not need goes, and the pairs after it are tried again without it.
        std::vector<Taps> tries = PairDrops(taps, from);
        Tickets tickets = ahead.empty() ? SubmitAll(tries, 0) : std::exchange(ahead, {});
        size_t i = from;
        for (; i + 1 < taps.size() && !Cleared(tickets[i - from]); ++i) {}
        DropEach(*pool, tickets);
        if (i + 1 >= taps.size()) break;
        taps = std::move(tries[i - from]);
        from = i;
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

Solver::Chain Solver::GrowSeed(const Taps& seed, int estimateReplays) {
    Chain chain;
    int before = runs;
    ReplayPool::Ticket ticket = pool->Submit(seed, Seconds(0));
    // A seed is nearly always a clear: with workers, its pairs are tried meanwhile.
    Tickets ahead = pool->Workers() > 1 ? SubmitAll(PairDrops(seed, 0), 0) : Tickets{};
    chain.cleared = Cleared(ticket);
    if (chain.cleared) {
        chain.plan = Centred(WithoutNeedlessPairs(seed, std::move(ahead)));
    } else {
        DropEach(*pool, ahead);
    }
    chain.planRuns = runs - before;
    if (chain.cleared && estimateReplays > 0) {
        chain.toleranceCleared = ClearedOf(SubmitTolerance(chain.plan, estimateReplays));
        chain.tolerance = Share(chain.toleranceCleared, estimateReplays);
    }
    chain.toleranceRuns = runs - before - chain.planRuns;
    runs = before;
    return chain;
}

std::vector<Solver::Chain> Solver::GrowSeeds(const std::vector<Taps>& seeds, int estimateReplays) {
    std::vector<Chain> chains(seeds.size());
    std::vector<bool> grown(seeds.size(), false);
    // At most `jobs` at once, each with its share of them.
    size_t wave = std::max<size_t>(1, std::min(seeds.size(), static_cast<size_t>(jobs)));
    int share = std::max(1, jobs / static_cast<int>(wave));
    for (size_t first = 0; jobs > 1 && seeds.size() > 1 && first < seeds.size(); first += wave) {
        struct Child {
            size_t seed;
            pid_t pid;
            int fd;
        };
        std::vector<Child> children;
        std::fflush(nullptr);
        for (size_t i = first; i < std::min(seeds.size(), first + wave); ++i) {
            int fds[2];
            if (pipe(fds) != 0) break;
            pid_t pid = fork();
            if (pid < 0) {
                close(fds[0]);
                close(fds[1]);
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                for (const Child& other : children) close(other.fd);
                // The parent's workers are the parent's to end: this process
                // plays through workers of its own.
                (void)pool.release();
                pool = std::make_unique<ReplayPool>(player, level, share);
                Chain chain = GrowSeed(seeds[i], estimateReplays);
                pool.reset();
                nlohmann::json answer = {{"cleared", chain.cleared},
                                         {"plan", chain.plan},
                                         {"planRuns", chain.planRuns},
                                         {"tolerance", chain.tolerance},
                                         {"toleranceCleared", chain.toleranceCleared},
                                         {"toleranceRuns", chain.toleranceRuns}};
                (void)engine::WriteAll(fds[1], answer.dump());
                _exit(0);
            }
            close(fds[1]);
            children.push_back({i, pid, fds[0]});
        }
        for (const Child& child : children) {
            nlohmann::json answer = nlohmann::json::parse(engine::ReadToEnd(child.fd), nullptr, false);
            close(child.fd);
            int status = 0;
            waitpid(child.pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !answer.is_object()) continue;
            Chain& chain = chains[child.seed];
            chain.cleared = answer.value("cleared", false);
            chain.plan = answer.value("plan", Taps{});
            chain.planRuns = answer.value("planRuns", 0);
            chain.tolerance = answer.value("tolerance", 0.0);
            chain.toleranceCleared = answer.value("toleranceCleared", 0);
            chain.toleranceRuns = answer.value("toleranceRuns", 0);
            grown[child.seed] = true;
        }
    }
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (!grown[i]) chains[i] = GrowSeed(seeds[i], estimateReplays);
    }
    return chains;
}

std::optional<Solver::Robust> Solver::FindRobust(const std::vector<Taps>& seeds, int replays, int estimateReplays) {
    // Each distinct seed grows on its own, side by side; which of them count
    // is decided after, in the seeds' order, as if they had grown one by one.
    std::vector<Taps> distinct;
    for (const Taps& seed : seeds) {
        if (std::find(distinct.begin(), distinct.end(), seed) == distinct.end()) distinct.push_back(seed);
    }
    std::vector<Chain> chains = GrowSeeds(distinct, estimateReplays);
    std::optional<Robust> chosen;
    int chosenCleared = 0;  // of its estimate's replays
    std::set<Taps> tried;
    for (const Taps& seed : seeds) {
        if (!tried.insert(seed).second) continue;
        auto at = std::find(distinct.begin(), distinct.end(), seed) - distinct.begin();
        const Chain& chain = chains[static_cast<size_t>(at)];
        runs += chain.planRuns;
        if (!chain.cleared) continue;
        const Taps& plan = chain.plan;
        if (!tried.insert(plan).second && plan != seed) continue;
        runs += chain.toleranceRuns;
        Robust candidate{plan, {}, chain.tolerance};
        // Equal figures: fewer taps, then longer gaps between them.
        bool better = !chosen || candidate.tolerance > chosen->tolerance ||
                      (candidate.tolerance == chosen->tolerance &&
                       (plan.size() < chosen->taps.size() ||
                        (plan.size() == chosen->taps.size() && ShortestGap(plan) > ShortestGap(chosen->taps))));
        if (verbose) {
            std::fprintf(stderr, "%s robust seed %s -> %s: %.3f\n", level.c_str(), Rounded(seed).dump().c_str(),
                         Rounded(plan).dump().c_str(), candidate.tolerance);
        }
        if (better) {
            chosen = std::move(candidate);
            chosenCleared = chain.toleranceCleared;
        }
    }
    if (!chosen) return std::nullopt;
    ++runs;
    ReplayPool::Ticket ticket = pool->Submit(chosen->taps, Seconds(0));
    // The estimate's replays are the first of the final figure's: only the
    // rest are played again.
    int known = replays >= estimateReplays ? std::max(0, estimateReplays) : 0;
    Tickets rest = SubmitTolerance(chosen->taps, replays, known);
    chosen->run = pool->Take(ticket, Seconds(0));
    if (replays > 0) {
        runs += known;
        chosen->tolerance = Share((known > 0 ? chosenCleared : 0) + ClearedOf(rest), replays);
    } else {
        chosen->tolerance = 0;
    }
    return chosen;
}

nlohmann::json Solver::Rounded(const Taps& taps) {
    nlohmann::json list = nlohmann::json::array();
    for (double t : taps) list.push_back(std::round(t * 1000) / 1000);
    return list;
}

// Plays `taps`; a run that cannot beat the best clear any more stops early.
LevelRun Solver::Play(const Taps& taps, int stopAfterMilliseconds) {
    return Played(pool->Submit(taps, Seconds(stopAfterMilliseconds)), taps, stopAfterMilliseconds);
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
    // Every candidate of both grids, in the order they are read, each with
    // its reversal's number; the workers play ahead of the reading, and what
    // is left unread when the search has its passes is dropped.
    std::set<std::pair<long, long>> tried;
    std::vector<Taps> candidates;
    std::vector<int> reversal;
    int reversals = 0;
    for (double grid : {2 * COARSE, COARSE}) {
        for (double gap = grid; gap <= MAX_GAP + 1e-9; gap += grid, ++reversals) {
            for (double t = Snap(end - grid, grid); t >= from - 1e-9; t -= grid) {
                double first = Snap(t, 0.001), second = Snap(t + gap, 0.001);
                if (!tried.insert({std::lround(first * 1000), std::lround(second * 1000)}).second) continue;
                Taps taps = node.taps;
                taps.push_back(first);
                taps.push_back(second);
                candidates.push_back(std::move(taps));
                reversal.push_back(reversals);
            }
        }
    }
    Tickets tickets = SubmitAll(candidates, StopAfter());
    for (size_t k = 0; k < candidates.size() && passes.size() < PASSES_PER_NODE; ++k) {
        // A longer reversal only when the shorter ones found no pass.
        if (k > 0 && reversal[k] != reversal[k - 1] && !passes.empty()) break;
        int stopAfter = StopAfter();
        LevelRun run = Played(tickets[k], candidates[k], stopAfter);
        // A faster clear stops the runs still to come sooner.
        if (StopAfter() != stopAfter) pool->LowerLimits(Seconds(StopAfter()));
        if (verbose) {
            std::fprintf(stderr, "%s %s -> %s %d %.2f\n", level.c_str(), Rounded(candidates[k]).dump().c_str(),
                         GameStateName(run.end), run.milliseconds, run.progress);
        }
        bool further = run.progress > node.run.progress + 0.02;
        if (run.end == GameState::LevelClear || (further && run.end == GameState::GameOver)) {
            passes.push_back({candidates[k], run});
        }
    }
    DropEach(*pool, tickets);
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
// later; the runs of those taps, of which the caller counts those that still
// clear with 3 stars. A player's taps are never frame-exact.
std::vector<Taps> Solver::TapShifts(const Taps& taps) {
    std::vector<Taps> shifts;
    for (size_t i = 0; i < taps.size(); ++i) {
        for (double step : {-FINE, FINE}) {
            Taps moved = taps;
            moved[i] = Snap(moved[i] + step, 0.001);
            if (moved[i] < 0 || (i > 0 && moved[i] <= moved[i - 1]) ||
                (i + 1 < moved.size() && moved[i] >= moved[i + 1])) {
                continue;
            }
            shifts.push_back(std::move(moved));
        }
    }
    return shifts;
}

// Moves each tap by the fine grid while that clears faster, then drops
// pairs of taps that the clear does not need.
//
// A pass reads the moves tap by tap; after one that clears faster it goes on
// with the next tap. The moves still to read are played ahead, all at once,
// and played again from the new taps after such a move.
void Solver::Polish() {
    Taps taps = best->taps;
    for (bool improved = true; improved;) {
        improved = false;
        for (size_t from = 0; from < taps.size();) {
            std::vector<std::pair<size_t, Taps>> moves;
            for (size_t i = from; i < taps.size(); ++i) {
                for (double step : {-FINE, FINE, -2 * FINE, 2 * FINE}) {
                    Taps moved = taps;
                    moved[i] = Snap(moved[i] + step, 0.001);
                    if (moved[i] < 0) continue;
                    if (i > 0 && moved[i] < moved[i - 1] + MIN_SPACING / 2) continue;
                    if (i + 1 < moved.size() && moved[i] > moved[i + 1] - MIN_SPACING / 2) continue;
                    moves.emplace_back(i, std::move(moved));
                }
            }
            int before = best->run.milliseconds;
            Tickets tickets;
            for (const auto& move : moves) tickets.push_back(pool->Submit(move.second, Seconds(before)));
            from = taps.size();
            for (size_t k = 0; k < moves.size(); ++k) {
                Played(tickets[k], moves[k].second, before);
                if (best->run.milliseconds < before) {
                    taps = best->taps;
                    improved = true;
                    from = moves[k].first + 1;
                    break;
                }
            }
            DropEach(*pool, tickets);
        }
    }
    if (!fewest) return;
    Taps fewer = fewest->taps;
    for (size_t from = 0; from + 1 < fewer.size();) {
        // As in WithoutNeedlessPairs, but a drop must keep three stars.
        std::vector<Taps> tries;
        for (size_t i = from; i + 1 < fewer.size(); ++i) tries.push_back(WithoutPair(fewer, i));
        Tickets tickets = SubmitAll(tries, 0);
        size_t i = from;
        for (; i + 1 < fewer.size(); ++i) {
            LevelRun run = Played(tickets[i - from], tries[i - from], 0);
            if (run.end == GameState::LevelClear && run.stars == 3) break;
        }
        DropEach(*pool, tickets);
        if (i + 1 >= fewer.size()) break;
        fewer = std::move(tries[i - from]);
        from = i;
    }
}
