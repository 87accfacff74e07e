/*
 * Looks up a level's star thresholds in a fixed table, with a fallback pair for an index outside
 * it.
 */
#include "game/star_info.h"

#include <array>
#include <string>

#include "engine/core/log.h"

namespace {

// Two stars come first in each pair, so {8, 6} at index 0 means 8 s for two stars and 6 s for
// three.
struct Thresholds {
    int seconds2Stars;
    int seconds3Stars;
};

// Indexed by level index.
constexpr std::array<Thresholds, 24> LEVEL_TIMES{{
    {8, 6},   {10, 8},  {18, 16}, {12, 10}, {26, 22}, {14, 11}, {18, 15}, {32, 28},
    {26, 23}, {26, 22}, {28, 24}, {18, 15}, {22, 16}, {30, 27}, {40, 35}, {65, 57},
    {41, 37}, {18, 15}, {44, 38}, {60, 50}, {51, 41}, {51, 43}, {45, 40}, {40, 35},
}};

constexpr Thresholds UNKNOWN_LEVEL{2, 1};

}  // namespace

void StarInfo::GetLevelTimes(int levelIndex, int& seconds2Stars, int& seconds3Stars) {
    Thresholds found = UNKNOWN_LEVEL;
    // The range is checked before the cast to size_t, which would turn -1 into a huge index.
    if (levelIndex >= 0 && levelIndex < static_cast<int>(LEVEL_TIMES.size())) {
        found = LEVEL_TIMES[static_cast<size_t>(levelIndex)];
    } else {
        engine::Log::Error("No Star information for level " + std::to_string(levelIndex));
    }
    seconds2Stars = found.seconds2Stars;
    seconds3Stars = found.seconds3Stars;
}
