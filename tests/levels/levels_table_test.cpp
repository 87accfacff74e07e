// The solver's file as the level tools read it, and the rows of the levels table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "levels/level_solutions.h"
#include "levels/levels_table.h"

namespace {

// A three-star solution whose fastest run is also its fewest-taps run.
LevelSolution Solved(const std::vector<double>& taps, int milliseconds, std::string untappedEnd,
                     int untappedMilliseconds) {
    // Only the figures of a plain solve are filled in here. The tolerances and the robust run keep
    // their defaults, which TableRow prints as dashes until a test sets them.
    LevelSolution s;
    s.taps = taps;
    s.milliseconds = milliseconds;
    s.stars = 3;
    // Derived from the same list as fewestTapsRun, so count and run can't disagree: four taps give
    // 4.
    s.fewestTaps3Stars = static_cast<int>(taps.size());
    s.fewestTapsRun = taps;
    s.untappedEnd = std::move(untappedEnd);
    s.untappedMilliseconds = untappedMilliseconds;
    return s;
}

TEST(LevelSolutions, ReadsEveryLevelOfTheFile) {
    auto solutions = LevelSolutions::Read(std::string(CORSAVO_TEST_DATA) + "/levels/level_solutions.json", "fixture");
    ASSERT_EQ(solutions.size(), 4u);
    const LevelSolution& s = solutions.at("Level002");
    EXPECT_EQ(s.taps, (std::vector<double>{1.5, 2.0, 6.5, 7.2}));
    EXPECT_EQ(s.milliseconds, 15016);
    EXPECT_EQ(s.stars, 3);
    EXPECT_EQ(s.fewestTaps3Stars, 4);
    EXPECT_EQ(s.fewestTapsRun, s.taps);
    EXPECT_EQ(s.untappedEnd, "GameOver");
    EXPECT_EQ(s.untappedMilliseconds, 2533);
    // The shares are compared exactly, which works as long as the reader keeps the parsed number
    // as it is. Rounding it or turning it into a percentage on reading would fail here.
    EXPECT_EQ(s.toleranceFastest, 0.28);
    EXPECT_EQ(s.toleranceFewest, 0.28);
    EXPECT_EQ(s.robustTaps, (std::vector<double>{1.3, 2.1, 6.4, 7.1}));
    EXPECT_EQ(s.robustMilliseconds, 15516);
    EXPECT_EQ(s.robustStars, 3);
    EXPECT_EQ(s.robustTolerance, 0.985);
    // Files from before the robust search read with the figures marked as unknown.
    const LevelSolution& old = solutions.at("Level001");
    // A real share lies between 0 and 1, so -1 can't be mistaken for a run that never clears with
    // its taps off, which would be 0.
    EXPECT_EQ(old.robustTolerance, -1);
    EXPECT_TRUE(old.robustTaps.empty());
    EXPECT_EQ(old.toleranceFastest, -1);
}

// One way to spoil a valid solutions document: patch is a JSON Patch applied to the good document
// in the test below, and error is the entire message expected, not a part of it.
struct BadCase {
    const char* name;
    const char* patch;
    const char* error;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its reports
// instead of the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadSolutions : public testing::TestWithParam<BadCase> {};

TEST_P(BadSolutions, NameTheFileAndThePlace) {
    nlohmann::json good = nlohmann::json::parse(R"({"Level002": {"taps": [1.5, 2.0], "milliseconds": 15016,
        "stars": 3, "fewestTaps3Stars": 2, "fewestTapsRun": [1.5, 2.0],
        "untapped": {"end": "GameOver", "milliseconds": 2533}}})");
    // patch() returns a changed copy. A patch that doesn't fit the document throws nlohmann's own
    // exception, which the handler below doesn't catch, so a mistyped path fails the test instead
    // of passing for a rejected file.
    nlohmann::json bad = good.patch(nlohmann::json::parse(GetParam().patch));
    try {
        LevelSolutions::FromJson(bad, "level_solutions.json");
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_STREQ(e.what(), GetParam().error);
    }
}

// Each patch breaks one rule, so the message can come from that rule alone. Paths count from zero:
// putting 1.0 after 1.5 is reported at taps/1, the later tap. The good document has neither
// tolerance nor robustRun, so the cases about them add the whole object; once present, it is
// checked as strictly as the rest.
const BadCase BAD_CASES[] = {
    {"MissingTime", R"([{"op": "remove", "path": "/Level002/milliseconds"}])",
     "level_solutions.json: /Level002: missing \"milliseconds\""},
    {"TimeInSeconds", R"([{"op": "replace", "path": "/Level002/milliseconds", "value": 15.016}])",
     "level_solutions.json: /Level002/milliseconds: expected a whole number, found the number 15.016"},
    {"TapNotANumber", R"([{"op": "replace", "path": "/Level002/taps/1", "value": "2"}])",
     "level_solutions.json: /Level002/taps/1: expected seconds, found the string \"2\""},
    {"TapsOutOfOrder", R"([{"op": "replace", "path": "/Level002/taps/1", "value": 1.0}])",
     "level_solutions.json: /Level002/taps/1: taps are seconds of 0 or more in increasing order, found 1.0"},
    {"UntappedEndNotAName", R"([{"op": "replace", "path": "/Level002/untapped/end", "value": 6}])",
     "level_solutions.json: /Level002/untapped/end: expected a state name, found the number 6"},
    {"ToleranceAsPercent", R"([{"op": "add", "path": "/Level002/tolerance", "value": {"taps": 85}}])",
     "level_solutions.json: /Level002/tolerance/taps: expected a share from 0 to 1, found 85"},
    {"RobustRunWithoutTolerance",
     R"([{"op": "add", "path": "/Level002/robustRun", "value": {"taps": [1.0], "milliseconds": 9, "stars": 1}}])",
     "level_solutions.json: /Level002/robustRun: missing \"tolerance\""},
    {"RobustTapsOutOfOrder",
     R"([{"op": "add", "path": "/Level002/robustRun",
          "value": {"taps": [2.0, 1.0], "milliseconds": 9, "stars": 1, "tolerance": 1}}])",
     "level_solutions.json: /Level002/robustRun/taps/1: taps are seconds of 0 or more in increasing order, found 1.0"},
    {"LevelNotAnObject", R"([{"op": "replace", "path": "/Level002", "value": []}])",
     "level_solutions.json: /Level002: expected an object, found an array"},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(File, BadSolutions, testing::ValuesIn(BAD_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The row counts levels from 1, so index 2 prints as 3. The limit is a second above seconds3Stars:
// 16 gives 17000 ms, and 15016 / 17000 is the 88.3 % shown. The robust target is printed even
// though this solution has no robust run.
TEST(LevelsTable, RowOfASolvedLevelComparesItsBestTimeWithTheLimit) {
    LevelsTable::Row row;
    row.scene = "Level002";
    row.index = 2;
    row.tutorial = "None";
    row.seconds3Stars = 16;
    row.solution = Solved({1.5, 2.0, 6.5, 7.2}, 15016, "GameOver", 2533);
    row.solution->tapShiftsTried = 8;
    row.solution->tapShiftsCleared = 5;
    row.picture = "levels/Level002.png";
    EXPECT_EQ(LevelsTable::TableRow(row),
              "| 3 (Level002) | None | 17000 ms | 15016 ms | 88.3 % | 3 | 4: 1.5, 2, 6.5, 7.2 | 4 | "
              "GameOver at 2.533 s | 5 of 8 | — / — / — | — | 95.0 % | [picture](levels/Level002.png) |");
}

TEST(LevelsTable, RowShowsHowOftenTheRunsClearWithTapsOffAndTheRobustRunAgainstItsTarget) {
    LevelsTable::Row row;
    row.scene = "Level005";
    row.index = 5;
    // Index 5 falls in the band from 4 to 11, which sets the 85 % target that the verdicts below
    // are measured against.
    row.tutorial = "None";
    row.seconds3Stars = 11;
    LevelSolution s = Solved({0.4, 0.5}, 10466, "GameOver", 3183);
    s.toleranceFastest = 0.4;
    s.toleranceFewest = 0.415;
    s.robustTaps = {0.68, 1.36};
    s.robustMilliseconds = 12133;
    s.robustStars = 2;
    struct Case {
        double tolerance;
        const char* verdict;
    };
    // The target of level 6 is 85 %; the file keeps figures to a thousandth.
    for (Case c : {Case{0.85, "met"}, Case{0.849, "MISSED"}, Case{1.0, "met"}}) {
        // The row gets the solution again on each pass, after the tolerance has changed. Reaching
        // the target exactly counts as met, while 0.849 misses it although it would round to 85 %.
        s.robustTolerance = c.tolerance;
        row.solution = s;
        std::string text = LevelsTable::TableRow(row);
        // The text searched for stops before the third figure, the robust tolerance, because that
        // one changes with each case.
        EXPECT_NE(text.find("| 40.0 % / 41.5 % / "), std::string::npos) << text;
        EXPECT_NE(text.find("| 2: 0.68, 1.36 in 12133 ms, 2 stars | 85.0 %: " + std::string(c.verdict) + " |"),
                  std::string::npos)
            << text;
    }
}

// The indices are the first and last of each band (0 to 3, 4 to 11, 12 to 17, 18 to 23), so a
// boundary moved by one level fails here.
TEST(LevelsTable, RobustTargetsEaseThroughTheGame) {
    EXPECT_EQ(LevelsTable::RobustTarget(0), 0.95);
    EXPECT_EQ(LevelsTable::RobustTarget(3), 0.95);
    EXPECT_EQ(LevelsTable::RobustTarget(4), 0.85);
    EXPECT_EQ(LevelsTable::RobustTarget(11), 0.85);
    EXPECT_EQ(LevelsTable::RobustTarget(12), 0.70);
    EXPECT_EQ(LevelsTable::RobustTarget(17), 0.70);
    EXPECT_EQ(LevelsTable::RobustTarget(18), 0.50);
    EXPECT_EQ(LevelsTable::RobustTarget(23), 0.50);
}

TEST(LevelsTable, RowOfAnUnsolvedLevelKeepsTheColumns) {
    // The solution is left unset, which is what makes TableRow write "not solved yet" and leave
    // the ten cells after it empty, the robust target included.
    LevelsTable::Row row;
    row.scene = "Level000";
    row.index = 0;
    row.tutorial = "RedCross";
    row.seconds3Stars = 6;
    std::string text = LevelsTable::TableRow(row);
    EXPECT_EQ(text, "| 1 (Level000) | RedCross | 7000 ms | not solved yet | | | | | | | | | | |");
    // As many cells as the header has.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 15);
    std::string doc = LevelsTable::Document({row});
    // If the header's start is not found, substr throws and the test fails. Cutting at the first
    // newline keeps the bars of the lines below out of the count; 15 bars enclose 14 cells.
    std::string header = doc.substr(doc.find("| Level |"));
    header = header.substr(0, header.find('\n'));
    EXPECT_EQ(std::count(header.begin(), header.end(), '|'), 15);
}

}  // namespace
