// The stars a time earns on each level, and one level's record with its stored
// best time.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "game/level_statistics.h"
#include "game/star_info.h"

namespace {

// Checks the rating of a run from the raw limits up to a stored record. StarInfo supplies two
// limits in whole seconds per level, LevelStatistics adds one second to each and turns a time into
// one to three stars, and the record saves its best time under a key derived from the level key.
// The limits are compared with a table kept here, and the same table generates the cases at each
// star boundary, so a changed limit has to be entered here as well. The store tests need a live
// world, whose preferences the records read and write.
struct Thresholds {
    // The looser limit comes first in each row. For level 0 the row {8, 6} means two stars up to
    // 9000 ms and three up to 7000, the extra second included.
    int seconds2Stars;
    int seconds3Stars;
};

// The designers' table, written out again so that a wrong row in the game shows.
const Thresholds DESIGNED[24] = {{8, 6},   {10, 8},  {18, 16}, {12, 10}, {26, 22}, {14, 11}, {18, 15}, {32, 28},
                                 {26, 23}, {26, 22}, {28, 24}, {18, 15}, {22, 16}, {30, 27}, {40, 35}, {65, 57},
                                 {41, 37}, {18, 15}, {44, 38}, {60, 50}, {51, 41}, {51, 43}, {45, 40}, {40, 35}};

TEST(StarInfo, EveryLevelHasItsDesignedThresholdsWithThreeStarsFasterThanTwo) {
    engine::LogCapture log;
    for (int level = 0; level < 24; ++level) {
        int two = 0;
        int three = 0;
        StarInfo::GetLevelTimes(level, two, three);
        EXPECT_EQ(two, DESIGNED[level].seconds2Stars) << "level " << level;
        EXPECT_EQ(three, DESIGNED[level].seconds3Stars) << "level " << level;
        // Equal limits would leave no time that earns exactly two stars.
        EXPECT_LT(three, two) << "level " << level;
    }
    // A level with data must be answered without a log entry, unlike the indexes in the next test.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(StarInfo, AnIndexWithoutDataLogsItAndAnswersTwoAndOneSecond) {
    for (int level : {-1, 24, 1000}) {
        engine::LogCapture log;
        // Starting from 0 in each round shows that the fallback values are really written by the
        // call.
        int two = 0;
        int three = 0;
        StarInfo::GetLevelTimes(level, two, three);
        EXPECT_EQ(two, 2) << level;
        EXPECT_EQ(three, 1) << level;
        EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "No Star information for level " + std::to_string(level)))
            << level;
    }
}

struct StarCase {
    int level;
    int32_t milliseconds;
    int stars;
};
std::ostream& operator<<(std::ostream& out, const StarCase& c) {
    return out << "level " << c.level << ", " << c.milliseconds << " ms";
}

/// For every level: each threshold (with its extra second) exactly, and one millisecond slower.
std::vector<StarCase> ThresholdCases() {
    std::vector<StarCase> cases;
    for (int level = 0; level < 24; ++level) {
        // The limit is inclusive and one second wider than the table: for level 0, (6 + 1) * 1000
        // = 7000 ms still earns three stars and 7001 earns two.
        const int32_t three = (DESIGNED[level].seconds3Stars + 1) * 1000;
        const int32_t two = (DESIGNED[level].seconds2Stars + 1) * 1000;
        cases.push_back({level, three - 1, 3});
        cases.push_back({level, three, 3});
        cases.push_back({level, three + 1, 2});
        cases.push_back({level, two, 2});
        cases.push_back({level, two + 1, 1});
    }
    // A level without data uses 2 s and 1 s.
    for (int level : {24, -1}) {
        // The same extra second applies to the fallback: 1 + 1 gives 2000 ms for three stars, and
        // 2 + 1 gives 3000 ms for two.
        cases.push_back({level, 2000, 3});
        cases.push_back({level, 2001, 2});
        cases.push_back({level, 3000, 2});
        cases.push_back({level, 3001, 1});
    }
    // The two extremes on level 0: no time at all, and a full hour.
    cases.push_back({0, 0, 3});
    cases.push_back({0, 3600000, 1});  // a completed run never earns 0 stars
    return cases;
}

class StarsOfATime : public testing::TestWithParam<StarCase> {};

TEST_P(StarsOfATime, AtEachThresholdAndOneMillisecondPastIt) {
    engine::LogCapture quiet;  // the levels without data log
    const StarCase& c = GetParam();
    // The record has no best time, yet the time passed in is rated, because the check for a clear
    // is off unless asked for.
    LevelStatistics notClear;
    EXPECT_EQ(notClear.GetNumStars(LevelTime(c.milliseconds), c.level), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Levels, StarsOfATime, testing::ValuesIn(ThresholdCases()), [](const auto& paramInfo) {
    const StarCase& c = paramInfo.param;
    // gtest allows only letters, digits and underscores in a test name, so a negative level is
    // spelled out: -1 at 2000 ms becomes levelMinus1_2000ms. Level and time together keep the
    // names unique.
    return "level" + std::string(c.level < 0 ? "Minus" : "") + std::to_string(c.level < 0 ? -c.level : c.level) + "_" +
           std::to_string(c.milliseconds) + "ms";
});

TEST(LevelStatistics, ARecordNeverClearedEarnsNoStarsWhenAskedToCheck) {
    LevelStatistics record;
    EXPECT_FALSE(record.IsClear());
    EXPECT_EQ(record.BestTime(), nullptr);
    EXPECT_EQ(record.GetNumStars(0), 0);
    EXPECT_EQ(record.GetNumStars(LevelTime(1000), 0, true), 0) << "the time is not looked at";
    // The same time with the check turned off earns three stars, so the zero above comes from the
    // missing clear alone.
    EXPECT_EQ(record.GetNumStars(LevelTime(1000), 0, false), 3);

    auto best = std::make_shared<LevelTime>(9000);  // level 0: two stars up to 9000 ms
    record.SetBestTime(best);
    EXPECT_TRUE(record.IsClear());
    EXPECT_EQ(record.BestTime(), best) << "the object handed in, not a copy";
    EXPECT_EQ(record.GetNumStars(0), 2);
    // The best time of 9000 ms would give two stars; the answer of three shows that the time
    // passed in is used.
    EXPECT_EQ(record.GetNumStars(LevelTime(1000), 0, true), 3) << "a clear record rates the time given";
}

class LevelRecordStore : public testing::Test {
protected:
    engine::World world;
    // Refers to the world's own store, so it has to be declared after the world.
    engine::PrefStore& prefs = world.Prefs();
};

TEST_F(LevelRecordStore, LoadsOnlyAPositiveStoredBestTime) {
    struct Case {
        const char* what;
        // A plain function pointer suffices, as the lambdas in the table capture nothing.
        void (*store)(engine::PrefStore&);
        bool clear;
    };
    const Case cases[] = {
        {"absent", [](engine::PrefStore&) {}, false},
        {"zero", [](engine::PrefStore& p) { p.SetInt("levelstatistics/003/besttime", 0); }, false},
        {"negative", [](engine::PrefStore& p) { p.SetInt("levelstatistics/003/besttime", -5000); }, false},
        {"a string", [](engine::PrefStore& p) { p.SetString("levelstatistics/003/besttime", "5000"); }, false},
        {"one millisecond", [](engine::PrefStore& p) { p.SetInt("levelstatistics/003/besttime", 1); }, true},
        {"positive", [](engine::PrefStore& p) { p.SetInt("levelstatistics/003/besttime", 12345); }, true},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so that a value left by one case can't make the next one look
        // clear.
        prefs.DeleteAll();
        c.store(prefs);
        LevelStatistics record;
        record.LoadFromKey("levelstatistics/003");
        EXPECT_EQ(record.IsClear(), c.clear) << c.what;
        // A record that is not clear has a null best time, so it is read only where a clear is
        // expected.
        if (c.clear) {
            EXPECT_EQ(record.BestTime()->AsMilliseconds(), prefs.GetInt("levelstatistics/003/besttime"));
        }
    }
}

TEST_F(LevelRecordStore, AnAbsentKeyLeavesTheRecordAsItIs) {
    LevelStatistics record;
    auto best = std::make_shared<LevelTime>(4000);
    record.SetBestTime(best);
    // Nothing is stored under this key, and loading must then keep the best time already held
    // instead of resetting it.
    record.LoadFromKey("levelstatistics/005");
    EXPECT_EQ(record.BestTime(), best);
}

TEST_F(LevelRecordStore, SavesTheBestTimeUnderItsKeyAndNothingWithoutOne) {
    LevelStatistics record;
    // Saving a record without a best time must not create a key, not even one holding 0.
    record.SaveToKey("levelstatistics/007");
    EXPECT_TRUE(prefs.Entries().empty());

    record.SetBestTime(std::make_shared<LevelTime>(31500));
    record.SaveToKey("levelstatistics/007");
    ASSERT_EQ(prefs.Entries().size(), 1u);
    EXPECT_EQ(prefs.GetInt("levelstatistics/007/besttime", -1), 31500);
    EXPECT_FALSE(prefs.HasKey("levelstatistics/007")) << "the level key is only a prefix";

    LevelStatistics reread;
    // A second record reads the value back, so the check covers the store and not the object that
    // was saved.
    reread.LoadFromKey("levelstatistics/007");
    ASSERT_TRUE(reread.IsClear());
    EXPECT_EQ(reread.BestTime()->AsMilliseconds(), 31500);
}

}  // namespace
