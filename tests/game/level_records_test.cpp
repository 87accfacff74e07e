// The game's progress as the application object keeps it: the level records
// read at start-up, a cleared run turning into a best time, which levels are
// playable, and the tutorial flags, all in the preference store.
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "game/corsavo_app.h"
#include "game/game_test_support.h"

namespace {

// Checks how progress travels between the preference store and the static records in CorsavoApp.
// Stored best times are prepared before StartApp, because start-up is when they are read into the
// records; later runs go through UpdateLevelStatistics, which compares with the record in memory
// and writes to the store. The records are shared by the whole process, so each GameWorld clears
// them when it is made and when it is destroyed. Tutorial flags take a shorter path: they are read
// from and written to the store directly and need no started app.
std::string BestKey(int level) { return CorsavoApp::GetBestTimeKey(CorsavoApp::GetLevelStatisticsKey(level)); }

/// Every stored key of the level records and tutorial flags.
std::set<std::string> GameKeys(const engine::PrefStore& prefs) {
    // A set makes exact comparison possible: a test can state the full list of keys it expects,
    // and an extra key fails it just as a missing one does. Keys outside the two prefixes are
    // ignored.
    std::set<std::string> keys;
    for (const auto& e : prefs.Entries()) {
        if (e.key.starts_with("levelstatistics/") || e.key.starts_with("settings/tutorialseen/")) keys.insert(e.key);
    }
    return keys;
}

TEST(LevelRecordKeys, AreZeroPaddedToAtLeastThreeDigits) {
    EXPECT_EQ(CorsavoApp::GetLevelStatisticsKey(0), "levelstatistics/000");
    EXPECT_EQ(CorsavoApp::GetLevelStatisticsKey(23), "levelstatistics/023");
    // The padding is a minimum width, so a fourth digit is kept and not cut off.
    EXPECT_EQ(CorsavoApp::GetLevelStatisticsKey(1000), "levelstatistics/1000");
    EXPECT_EQ(CorsavoApp::GetBestTimeKey("levelstatistics/004"), "levelstatistics/004/besttime");
    EXPECT_EQ(CorsavoApp::GetTutorialSeenKey(7), "settings/tutorialseen/007");
    EXPECT_EQ(CorsavoApp::GetTutorialSeenKey(23), "settings/tutorialseen/023");
}

class LevelRecords : public testing::Test {
protected:
    GameWorld game;
    // Bound to the store inside `game`, so it must stay declared after it: members are initialised
    // in the order of declaration.
    engine::PrefStore& prefs = game.Prefs();
};

TEST_F(LevelRecords, AFreshInstallHasNothingClearAndOnlyTheFirstLevelPlayable) {
    game.StartApp();
    for (int level = 0; level < CorsavoApp::NUM_LEVELS; ++level) {
        EXPECT_FALSE(CorsavoApp::GetLevelStatistics(level).IsClear()) << level;
        EXPECT_FALSE(CorsavoApp::IsTutorialSeen(level)) << level;
    }
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), 0);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).GetNumStars(0), 0);
    // Checked after the reads above, so that a getter which stored a default value would be caught
    // too.
    EXPECT_TRUE(GameKeys(prefs).empty()) << "reading the records writes nothing";
}

TEST_F(LevelRecords, StartUpReadsTheStoredBestTimesAndDropsThoseNotAboveZero) {
    prefs.SetInt(BestKey(0), 6500);
    prefs.SetInt(BestKey(1), 30000);
    prefs.SetInt(BestKey(2), 0);
    prefs.SetInt(BestKey(3), -1);
    // A number stored as text has the wrong type for a best time, so it counts as no time at all.
    prefs.SetString(BestKey(4), "9000");
    game.StartApp();

    ASSERT_TRUE(CorsavoApp::GetLevelStatistics(0).IsClear());
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime()->AsMilliseconds(), 6500);
    // Level 0 gives three stars up to 7000 ms, and 6500 is within that.
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).GetNumStars(0), 3);
    ASSERT_TRUE(CorsavoApp::GetLevelStatistics(1).IsClear());
    // Level 1 gives two stars up to 11000 ms; 30000 is slower, but a clear still earns one.
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(1).GetNumStars(1), 1);
    for (int level : {2, 3, 4}) EXPECT_FALSE(CorsavoApp::GetLevelStatistics(level).IsClear()) << level;
    // Levels 0 and 1 are clear and level 2 is the first that is not, so play is open up to 2.
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), 2);
}

TEST_F(LevelRecords, AFirstRunBecomesTheBestTimeAndIsStoredAtOnce) {
    game.StartApp();
    auto run = std::make_shared<LevelTime>(9000);  // level 0: two stars up to 9000 ms
    // -1 is not a possible star count, so the check below proves that the call wrote its output.
    int stars = -1;
    CorsavoApp::UpdateLevelStatistics(0, run, stars);
    EXPECT_EQ(stars, 2);
    // Compares the shared pointers, not the times: the record must hold this very object.
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime(), run) << "the run's own object";
    EXPECT_EQ(prefs.GetInt(BestKey(0), -1), 9000);
    EXPECT_EQ(GameKeys(prefs), std::set<std::string>{"levelstatistics/000/besttime"});
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), 1);
}

TEST_F(LevelRecords, ASlowerRunKeepsTheBestTimeAndStillAnswersItsOwnStars) {
    game.StartApp();
    auto best = std::make_shared<LevelTime>(6500);
    int stars = -1;
    CorsavoApp::UpdateLevelStatistics(0, best, stars);
    ASSERT_EQ(stars, 3);

    CorsavoApp::UpdateLevelStatistics(0, std::make_shared<LevelTime>(9500), stars);
    // 9500 ms is past level 0's two-star limit of 9000, so this run earns one star while the
    // record keeps its three.
    EXPECT_EQ(stars, 1) << "the stars of this run, fewer than the best's";
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime(), best);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).GetNumStars(0), 3);
    EXPECT_EQ(prefs.GetInt(BestKey(0), -1), 6500);

    // 6501 is the closest time that is still slower than the best of 6500, which pins down the
    // comparison in the record.
    CorsavoApp::UpdateLevelStatistics(0, std::make_shared<LevelTime>(6501), stars);
    EXPECT_EQ(stars, 3) << "one millisecond slower than the best, same stars";
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime(), best);
}

TEST_F(LevelRecords, AnEqualOrFasterRunReplacesTheBestAndWritesIt) {
    game.StartApp();
    int stars = -1;
    // Level 5 gives three stars up to 12000 ms and two up to 15000, so 14000 earns two and the
    // 11999 further down earns three.
    CorsavoApp::UpdateLevelStatistics(5, std::make_shared<LevelTime>(14000), stars);
    // The store is changed behind the records' back, so a write shows.
    prefs.SetInt(BestKey(5), 1);
    auto equal = std::make_shared<LevelTime>(14000);
    // The store now claims 1 ms, yet 14000 is still accepted as equal to the best. The comparison
    // therefore uses the record in memory and not the stored value.
    CorsavoApp::UpdateLevelStatistics(5, equal, stars);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(5).BestTime(), equal) << "an equal run's object replaces the old one";
    EXPECT_EQ(prefs.GetInt(BestKey(5), -1), 14000) << "an equal run is written again";

    auto faster = std::make_shared<LevelTime>(11999);
    CorsavoApp::UpdateLevelStatistics(5, faster, stars);
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(5).BestTime(), faster);
    EXPECT_EQ(prefs.GetInt(BestKey(5), -1), 11999);
}

TEST(LevelRecordsAcrossStarts, ANewStartReadsWhatTheLastOneRecorded) {
    // Declared first so that it outlives both worlds, which merely hold a pointer to it.
    auto store = engine::PrefStore::OpenInMemory();
    {
        // The inner scope ends the first world before the second is made. Its destructor empties
        // the static records, so whatever the second start knows can have come only from the
        // store.
        GameWorld first({.prefs = store.get()});
        first.StartApp();
        int stars = 0;
        CorsavoApp::UpdateLevelStatistics(0, std::make_shared<LevelTime>(7000), stars);
        CorsavoApp::UpdateLevelStatistics(1, std::make_shared<LevelTime>(11000), stars);
        CorsavoApp::SetTutorialSeen(0);
    }
    GameWorld second({.prefs = store.get()});
    // Must run before StartApp: with no records at all the answer is the last level, not level 0.
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), CorsavoApp::NUM_LEVELS - 1) << "no records before start-up";
    second.StartApp();
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime()->AsMilliseconds(), 7000);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(1).BestTime()->AsMilliseconds(), 11000);
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), 2);
    EXPECT_TRUE(CorsavoApp::IsTutorialSeen(0));
    EXPECT_FALSE(CorsavoApp::IsTutorialSeen(1));
}

TEST_F(LevelRecords, WithoutRecordsEverythingIsPlayableAndNothingIsRecorded) {
    engine::LogCapture log;
    int stars = -1;
    CorsavoApp::UpdateLevelStatistics(0, std::make_shared<LevelTime>(5000), stars);
    EXPECT_EQ(stars, 0);
    LevelStatistics record = CorsavoApp::GetLevelStatistics(0);
    EXPECT_FALSE(record.IsClear());
    // One message from the update and one from the getter.
    EXPECT_EQ(log.Count("No level statistics created"), 2);
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), CorsavoApp::NUM_LEVELS - 1);
    EXPECT_TRUE(GameKeys(prefs).empty());

    game.StartApp();
    // Start-up must build new records from the store, which is still empty, so the run reported
    // too early leaves no trace.
    EXPECT_FALSE(CorsavoApp::GetLevelStatistics(0).IsClear()) << "the throw-away record was not kept";
}

TEST_F(LevelRecords, ALevelIndexWithoutARecordIsLoggedAndChangesNothing) {
    game.StartApp();
    // One index below the range, the first one past it and one far beyond.
    for (int level : {-1, CorsavoApp::NUM_LEVELS, 1000}) {
        // Made anew in each round, so the count of two covers one update and one read for this
        // index alone.
        engine::LogCapture log;
        int stars = -1;
        CorsavoApp::UpdateLevelStatistics(level, std::make_shared<LevelTime>(1000), stars);
        EXPECT_EQ(stars, 0) << level;
        EXPECT_FALSE(CorsavoApp::GetLevelStatistics(level).IsClear()) << level;
        EXPECT_EQ(log.Count("no level statistics for level " + std::to_string(level)), 2) << level;
    }
    EXPECT_TRUE(GameKeys(prefs).empty());
}

struct UnlockCase {
    // Doubles as the test's name, so it may hold only letters, digits and underscores and must
    // differ from case to case.
    const char* name;
    std::set<int> clear;
    int highestPlayable;
};
// gtest prints a failing parameter through this operator; without it the struct would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const UnlockCase& c) { return out << c.name; }

class PlayableLevels : public testing::TestWithParam<UnlockCase> {};

TEST_P(PlayableLevels, UpToTheFirstLevelNotClear) {
    GameWorld game;
    // A minute is a slow time, but playability depends on a level being clear and not on its
    // stars. The times are stored before StartApp, as nothing reads them later.
    for (int level : GetParam().clear) game.Prefs().SetInt(BestKey(level), 60000);
    game.StartApp();
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), GetParam().highestPlayable);
}

// Both ends are included: Range(0, 4) holds five levels. If first is above last the set is empty.
std::set<int> Range(int first, int last) {
    std::set<int> levels;
    for (int i = first; i <= last; ++i) levels.insert(i);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayableLevels,
                         testing::Values(UnlockCase{"nothing", {}, 0}, UnlockCase{"first", {0}, 1},
                                         UnlockCase{"gapAtFive",
                                                    [] {
                                                        // A braced list can't join a range and a single
                                                        // value, so a lambda called on the spot builds the
                                                        // set. Levels 0 to 4 and 6 are clear; the answer is
                                                        // 5, because the search stops at the gap and level 6
                                                        // does not count.
                                                        auto s = Range(0, 4);
                                                        s.insert(6);
                                                        return s;
                                                    }(),
                                                    5},
                                         UnlockCase{"laterLevelsWithoutTheFirst", Range(1, 23), 0},
                                         UnlockCase{"allButTheLastTwo", Range(0, 21), 22},
                                         UnlockCase{"gapJustBeforeTheLast",
                                                    [] {
                                                        // The same gap near the end: 23 is clear but 22 is
                                                        // not, so 22 is the answer.
                                                        auto s = Range(0, 21);
                                                        s.insert(23);
                                                        return s;
                                                    }(),
                                                    22},
                                         UnlockCase{"allBeforeTheLast", Range(0, 22), 23},
                                         UnlockCase{"all", Range(0, 23), 23}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(LevelRecords, ATutorialCountsAsSeenOnlyForExactlyYes) {
    struct Case {
        const char* stored;
        bool seen;
    };
    for (Case c : {Case{"yes", true}, Case{"no", false}, Case{"Yes", false}, Case{"YES", false}, Case{"yes ", false},
                   Case{" yes", false}, Case{"true", false}, Case{"1", false}, Case{"", false}}) {
        // No app is started in this test. The flag is looked up in the store on each call, so
        // every new value takes effect at once.
        prefs.SetString(CorsavoApp::GetTutorialSeenKey(4), c.stored);
        EXPECT_EQ(CorsavoApp::IsTutorialSeen(4), c.seen) << '"' << c.stored << '"';
    }
    // The key now changes type, from text to integer, and the flag must read as unseen instead of
    // being converted.
    prefs.SetInt(CorsavoApp::GetTutorialSeenKey(4), 1);
    EXPECT_FALSE(CorsavoApp::IsTutorialSeen(4)) << "an integer is not \"yes\"";
    prefs.DeleteKey(CorsavoApp::GetTutorialSeenKey(4));
    EXPECT_FALSE(CorsavoApp::IsTutorialSeen(4)) << "absent";
}

TEST_F(LevelRecords, SettingATutorialFlagStoresYesOrNoForThatLevelOnly) {
    // Without a second argument the flag is set to seen.
    CorsavoApp::SetTutorialSeen(4);
    EXPECT_EQ(prefs.GetString("settings/tutorialseen/004"), "yes");
    EXPECT_TRUE(CorsavoApp::IsTutorialSeen(4));
    EXPECT_FALSE(CorsavoApp::IsTutorialSeen(5));
    CorsavoApp::SetTutorialSeen(4, false);
    // Clearing the flag stores "no" and keeps the key, so the final check still finds exactly one
    // key.
    EXPECT_EQ(prefs.GetString("settings/tutorialseen/004"), "no");
    EXPECT_FALSE(CorsavoApp::IsTutorialSeen(4));
    EXPECT_EQ(GameKeys(prefs), std::set<std::string>{"settings/tutorialseen/004"});
}

}  // namespace
