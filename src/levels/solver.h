// The search for a level's tap runs: the fastest clear, the clear with the
// fewest taps for three stars, and the robust run, the clear that forgives
// the most when every tap is a little early or late. It plays
// the level through a LevelPlayer with the deterministic clock; the solve_levels
// tool runs one per level in worker processes, and the tests run it directly.
//
// A boat that dies at time D needs a reversal before D and a second one to go
// on; so a run is extended by a pair of taps (t, t + gap) shortly before its
// death, trying small delays first, and the runs that get further along the
// path are extended in turn, best first. Each clear found is then polished tap
// by tap on a finer grid, and pairs are dropped where the clear survives
// without them. The runs already known are replayed first, so a new search
// never loses a better run found before.
//
// The robust run starts from the clears with the fewest taps: each tap, and
// each pair of taps together, is moved to the middle of the span of times at
// which the level still clears, and the plan that clears most often with
// every tap randomly off by up to TOLERANCE_SPREAD (its tolerance) is kept.
//
// The runs it plays go through a ReplayPool: the candidates that the search
// may need next are submitted together and played by the pool's workers at
// once, and the search reads them in the order it would have played them one
// by one, so its answer does not depend on the number of workers.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/level_play.h"
#include "levels/replay_pool.h"

using Taps = std::vector<double>;

class Solver {
public:
    /// Replays of a tolerance figure, how far each tap may be moved in them
    /// (uniformly, either way, in seconds), and the seed of the offsets.
    static constexpr int TOLERANCE_REPLAYS = 200;
    static constexpr double TOLERANCE_SPREAD = 0.1;
    static constexpr unsigned TOLERANCE_SEED = 20261224;

    /// Keeps a reference to `player`, which must have entered `level` already.
    /// `jobs`: runs played at once, each in a worker process forked from this
    /// one; 1 plays them here, one after the other.
    Solver(LevelPlayer& player, std::string level, int budget, bool verbose, int jobs = 1);

    /// Searches the level and answers its solutions entry. `known`: the level's
    /// entry from an earlier search, if any; its runs are replayed first.
    nlohmann::json Solve(const nlohmann::json& known);
    /// Replays of the tolerance figures that Solve writes (TOLERANCE_REPLAYS
    /// unless set); fewer make a quicker, rougher figure.
    void SetToleranceReplays(int value) { toleranceReplays = value; }

    /// The share of `replays` runs of `taps` that clear the level with any
    /// stars when every tap is moved by its own uniform random offset within
    /// ±TOLERANCE_SPREAD. The offsets come from TOLERANCE_SEED, so the figure
    /// repeats; a tap moved below 0 taps at 0, and the taps are played in the
    /// order the offsets leave them.
    double Tolerance(const Taps& taps, int replays = TOLERANCE_REPLAYS);

    /// The robust run grown from `seeds` (clears; others are ignored): its
    /// taps and its tolerance over `replays`. Nothing when no seed clears.
    /// `estimateReplays` ranks the seeds' centred plans before the final figure.
    struct Robust {
        Taps taps;
        LevelRun run;
        double tolerance = 0;
    };
    std::optional<Robust> FindRobust(const std::vector<Taps>& seeds, int replays = TOLERANCE_REPLAYS,
                                     int estimateReplays = 60);

    /// Moves each pair of taps together, then each tap alone, to the middle of
    /// the span in which the level still clears with the others where they are.
    Taps Centred(Taps taps);

private:
    struct Candidate {
        Taps taps;
        LevelRun run;
    };
    struct Node {
        Taps taps;
        LevelRun run;
        // Best first: further along the path, then sooner there.
        bool operator<(const Node& other) const;
    };

    using Tickets = std::vector<ReplayPool::Ticket>;

    static nlohmann::json Rounded(const Taps& taps);
    // The limit of a run that stops after `stopAfterMilliseconds`; 0 is no limit.
    static double Seconds(int stopAfterMilliseconds);
    Tickets SubmitAll(const std::vector<Taps>& list, int stopAfterMilliseconds);
    // The run of `ticket` (submitted for `taps`), counted and recorded.
    LevelRun Played(ReplayPool::Ticket ticket, const Taps& taps, int stopAfterMilliseconds);
    // Whether the run of `ticket` clears the level; counted.
    bool Cleared(ReplayPool::Ticket ticket);
    // Plays `taps`; a run that cannot beat the best clear any more stops early.
    LevelRun Play(const Taps& taps, int stopAfterMilliseconds);
    int StopAfter() const { return best ? best->run.milliseconds : 0; }
    void Record(const Taps& taps, const LevelRun& run);
    std::vector<Node> Extend(const Node& node);
    void Search(const LevelRun& untapped);
    static std::vector<Taps> TapShifts(const Taps& taps);
    void Polish();
    bool Clears(const Taps& taps);
    // The span [lo, hi] of offsets of the taps `first`..`last` (moved together)
    // that still clear, searched outward from 0 in `step`s up to `reach`:
    // SubmitSpan submits its first runs, ReadSpan reads them and the rest.
    struct SpanSide {
        double sign = 1;
        std::vector<double> steps;  // the ones that fit
        Tickets tickets;
        bool unfit = false;  // the step after the last one does not fit
        size_t read = 0;     // steps read so far
        bool stopped = false;
        double good = 0;  // the furthest step that clears, then its refinement
        Tickets refining;
        size_t node = 0;  // the next node of `refining` to read
        size_t depth = 0;
        bool done = false;
    };
    struct SpanSearch {
        Taps taps;
        size_t first = 0;
        size_t last = 0;
        double step = 0;
        std::array<SpanSide, 2> sides;
    };
    SpanSearch SubmitSpan(const Taps& taps, size_t first, size_t last, double step, double reach);
    std::pair<double, double> ReadSpan(SpanSearch& search);
    // Reads what `side` needs next: a step, or a node of its refinement.
    void ReadSpanSide(SpanSearch& search, SpanSide& side);
    void DropSpan(SpanSearch& search);
    // The runs without one pair of `taps`, from the pair at `from` on.
    static std::vector<Taps> PairDrops(const Taps& taps, size_t from);
    // Drops the pairs the clear `taps` does not need; `ahead`: the runs of
    // PairDrops(taps, 0), when they were submitted already.
    Taps WithoutNeedlessPairs(Taps taps, Tickets ahead = {});
    // What the robust search makes of one seed: whether it clears, its
    // centred plan and that plan's estimated tolerance, with the runs each took.
    struct Chain {
        bool cleared = false;
        Taps plan;
        int planRuns = 0;
        double tolerance = 0;
        int toleranceCleared = 0;  // of its replays
        int toleranceRuns = 0;
    };
    Chain GrowSeed(const Taps& seed, int estimateReplays);
    // The chains of `seeds`, each grown in a process of its own with a share
    // of the jobs; one that fails there is grown here.
    std::vector<Chain> GrowSeeds(const std::vector<Taps>& seeds, int estimateReplays);
    // The tolerance replays of `taps` from the `from`th to the `replays`th,
    // submitted; and how many of them clear.
    Tickets SubmitTolerance(const Taps& taps, int replays, int from = 0);
    int ClearedOf(const Tickets& tickets);
    static double Share(int cleared, int replays) { return std::round(1000.0 * cleared / replays) / 1000; }

    LevelPlayer& player;
    std::string level;
    int jobs;
    std::unique_ptr<ReplayPool> pool;
    int budget;
    bool verbose;
    int runs = 0;
    int toleranceReplays = TOLERANCE_REPLAYS;
    std::optional<Candidate> best;
    std::optional<Candidate> fewest;
    // Clears with the fewest taps, any stars: where the robust search starts.
    std::vector<Candidate> fewTaps;
};
