// The table of the levels in docs/levels.md: per level its tutorial, its
// three-star limit, the solver's best run against that limit, the fewest taps
// for three stars, what the run without a tap does, and its picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/level_solutions.h"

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
    /// The whole document: the introduction, the commands and the table.
    static std::string Document(const std::vector<Row>& rows);
    /// One row of the table.
    static std::string TableRow(const Row& row);
};
