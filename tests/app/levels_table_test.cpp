// The solver's file as the level tools read it, and the rows of the levels table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/level_solutions.h"
#include "app/levels_table.h"
#include "engine/data_error.h"

namespace {

// Checks the two halves of the levels table: LevelSolutions turns JSON into LevelSolution values
// keyed by scene name, and LevelsTable turns a Row, with or without such a solution, into a line
// of Markdown. Bad JSON throws engine::DataError, whose text gives the source name, the JSON
// pointer to the place and what was found there.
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
}

struct BadCase {
    const char* name;
    // A JSON Patch applied to one good file, so each case differs from valid input in a single
    // place.
    const char* patch;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Failures then show the case's name.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadSolutions : public testing::TestWithParam<BadCase> {};

TEST_P(BadSolutions, NameTheFileAndThePlace) {
    nlohmann::json good = nlohmann::json::parse(R"({"Level002": {"taps": [1.5, 2.0], "milliseconds": 15016,
        "stars": 3, "fewestTaps3Stars": 2, "fewestTapsRun": [1.5, 2.0],
        "untapped": {"end": "GameOver", "milliseconds": 2533}}})");
    // patch() returns a changed copy and leaves the good value as it was.
    nlohmann::json bad = good.patch(nlohmann::json::parse(GetParam().patch));
    try {
        LevelSolutions::FromJson(bad, "level_solutions.json");
        // Without this, a reader that accepted the bad file would pass the test.
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_STREQ(e.what(), GetParam().error);
    }
}

// Pointer indices count from 0, so "taps/1" is the second tap: replaced by 1.0 it falls before the
// first, 1.5. The time 15.016 is refused rather than rounded to a whole number.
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
    {"LevelNotAnObject", R"([{"op": "replace", "path": "/Level002", "value": []}])",
     "level_solutions.json: /Level002: expected an object, found an array"},
};

// The names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(File, BadSolutions, testing::ValuesIn(BAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelsTable, RowOfASolvedLevelComparesItsBestTimeWithTheLimit) {
    LevelsTable::Row row;
    row.scene = "Level002";
    row.index = 2;
    row.tutorial = "None";
    row.seconds3Stars = 16;
    // Filled by position, so the order of the struct's fields matters here. The closing 8 and 5
    // come out as "5 of 8".
    row.solution = LevelSolution{{1.5, 2.0, 6.5, 7.2}, 15016, 3, 4, {1.5, 2.0, 6.5, 7.2}, "GameOver", 2533, 8, 5};
    row.picture = "levels/Level002.png";
    // The index counts from 0 and is shown from 1, so 2 prints as 3. The limit is one second above
    // seconds3Stars: 16 gives 17000 ms, and 15016 / 17000 is 88.3 %. Taps drop needless zeros (2.0
    // prints as 2), and 2533 ms becomes 2.533 s.
    EXPECT_EQ(LevelsTable::TableRow(row),
              "| 3 (Level002) | None | 17000 ms | 15016 ms | 88.3 % | 3 | 4: 1.5, 2, 6.5, 7.2 | 4 | "
              "GameOver at 2.533 s | 5 of 8 | [picture](levels/Level002.png) |");
}

TEST(LevelsTable, RowOfAnUnsolvedLevelKeepsTheColumns) {
    LevelsTable::Row row;
    row.scene = "Level000";
    row.index = 0;
    row.tutorial = "RedCross";
    row.seconds3Stars = 6;
    std::string text = LevelsTable::TableRow(row);
    // The limit is known without a solution: 6 gives 7000 ms. Seven empty cells follow the note,
    // making eleven cells and so twelve bars.
    EXPECT_EQ(text, "| 1 (Level000) | RedCross | 7000 ms | not solved yet | | | | | | | |");
    // As many cells as the header has.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 12);
    std::string doc = LevelsTable::Document({row});
    // A document without this heading makes find() return npos, and substr() then throws, so the
    // test cannot pass by counting nothing.
    std::string header = doc.substr(doc.find("| Level |"));
    header = header.substr(0, header.find('\n'));
    EXPECT_EQ(std::count(header.begin(), header.end(), '|'), 12);
}

}  // namespace
