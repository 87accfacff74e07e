// The table of the levels in docs/levels.md: per level its tutorial, its
// three-star limit, the solver's best run against that limit, the fewest taps
// for three stars, how often the runs clear with taps a little off, the robust
// run against its target, what the run without a tap does, and its picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levels/level_solutions.h"

class LevelsTable {
public:
    struct Row {
        std::string scene;  // "Level004"
        int index = 0;
        std::string tutorial;
        /// 0 when the level index has no thresholds.
        int seconds3Stars = 0;
        std::optional<LevelSolution> solution;
        /// Relative to the document, "" when there is none.
        std::string picture;
    };

    /// The three-star limit in milliseconds: (seconds3Stars + 1) × 1000, as the records count it.
    static int LimitMilliseconds(int seconds3Stars) { return (seconds3Stars + 1) * 1000; }
    /// The share of clears, with every tap off by up to 0.1 s, that the robust
    /// run of level `index` must reach: a level may be hard to master, but the
    /// early levels must be easy to clear.
    static double RobustTarget(int index);
    /// The whole document: the introduction, the commands and the table.
    static std::string Document(const std::vector<Row>& rows);
    /// One row of the table.
    static std::string TableRow(const Row& row);
};
