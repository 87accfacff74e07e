// The solver's best runs of the levels, as it writes them to
// tests/data/level_solutions.json: per scene name the taps of the best run,
// its time and stars, the fewest taps that still earn three stars, the robust
// run, how often each run clears with taps a little off, and how the level
// ends without a tap. The level pictures and table read it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct LevelSolution {
    /// Stopwatch seconds of the taps of the best run, increasing.
    std::vector<double> taps;
    int milliseconds = 0;
    int stars = 0;
    int fewestTaps3Stars = 0;
    std::vector<double> fewestTapsRun;
    /// How the run without a tap ends ("GameOver", "LevelClear", ...) and when.
    std::string untappedEnd;
    int untappedMilliseconds = 0;
    /// Runs with one tap of the best run moved 0.05 s either way, and how many of
    /// them still clear with 3 stars; -1 when the file does not say.
    int tapShiftsTried = -1;
    int tapShiftsCleared = -1;
    /// Clear rates (0 to 1, any stars) with every tap randomly off by up to
    /// 0.1 s, of the best run and of the fewest-taps run; -1 when the file does not say.
    double toleranceFastest = -1;
    double toleranceFewest = -1;
    /// The robust run: the plan that clears most often with taps off like that.
    /// Empty taps and a tolerance of -1 when the file has none.
    std::vector<double> robustTaps;
    int robustMilliseconds = 0;
    int robustStars = 0;
    double robustTolerance = -1;
};

class LevelSolutions {
public:
    /// Reads the file at `path`; `file` names it in messages. Throws
    /// engine::DataError naming the place of a bad value.
    static std::map<std::string, LevelSolution> Read(const std::string& path, const std::string& file);
    /// The same from a parsed document.
    static std::map<std::string, LevelSolution> FromJson(const nlohmann::json& data, const std::string& file);
};
