// The shipped levels, played headless: every level replays its committed best
// taps to a three-star clear at the recorded time, its fewest-taps run too,
// its robust run clears and forgives taps that are off, and the fairness
// rules of the whole set hold. A change to the rules or to a level that
// breaks one of them fails here.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/level_controller.h"
#include "game/move_on_path.h"
#include "game/player_wrapper.h"
#include "game/star_info.h"
#include "game/tools.h"
#include "game/tutorial_controller.h"
#include "game/waterway.h"
#include "levels/level_play.h"
#include "levels/levels_table.h"

namespace {

using Tutorial = TutorialController::TutorialType;

const nlohmann::json& Solutions() {
    static const nlohmann::json solutions = [] {
        std::ifstream in(std::string(CORSAVO_TEST_DATA) + "/level_solutions.json");
        return nlohmann::json::parse(in, nullptr, false);
    }();
    return solutions;
}

std::vector<double> Taps(const nlohmann::json& list) { return list.get<std::vector<double>>(); }

int Limit(int index) {
    int two = 0, three = 0;
    StarInfo::GetLevelTimes(index, two, three);
    return LevelsTable::LimitMilliseconds(three);
}

TEST(LevelPlayerTest, ALevelPlaysTheSameWayEveryTimeItIsEntered) {
    // The camera's opening wait, the physics steps and the taps once each landed
    // a frame apart depending on how long the game had run before the level.
    LevelPlayer player;
    ASSERT_FALSE(player.StartError());
    LevelRun first = player.Play("Level001", {});
    ASSERT_EQ(first.end, GameState::GameOver);
    for (int i = 0; i < 12; ++i) {
        player.Play("Level002", {1.5, 2.0});
        LevelRun again = player.Play("Level001", {});
        ASSERT_EQ(again.hitMilliseconds, first.hitMilliseconds) << "entry " << i + 2;
        ASSERT_EQ(again.milliseconds, first.milliseconds) << "entry " << i + 2;
    }
}

TEST(LevelSetTest, EveryLevelShipsWithASolution) {
    LevelPlayer player;  // the world that knows where the scenes are
    ASSERT_TRUE(Solutions().is_object()) << "tests/data/level_solutions.json is missing or broken";
    for (int index = 0; index < CorsavoApp::NUM_LEVELS; ++index) {
        EXPECT_TRUE(Tools::LevelExists(index)) << "level index " << index;
        EXPECT_TRUE(Solutions().contains(Tools::LevelSceneName(index))) << Tools::LevelSceneName(index);
    }
    EXPECT_FALSE(Tools::LevelExists(CorsavoApp::NUM_LEVELS));
}

TEST(LevelSetTest, ThreeStarRunsNeedMoreTapsFurtherIntoTheGame) {
    // Roughly: each third of the game asks for at least as many taps, on average, as the one before.
    std::vector<double> means;
    for (int third = 0; third < 3; ++third) {
        double sum = 0;
        for (int index = third * 8; index < third * 8 + 8; ++index) {
            const nlohmann::json& entry = Solutions().value(Tools::LevelSceneName(index), nlohmann::json::object());
            ASSERT_TRUE(entry.contains("fewestTaps3Stars")) << Tools::LevelSceneName(index);
            sum += entry["fewestTaps3Stars"].get<int>();
        }
        means.push_back(sum / 8);
    }
    EXPECT_LE(means[0], means[1]);
    EXPECT_LE(means[1], means[2]);
    EXPECT_LT(means[0], means[2]);
}

struct TutorialCase {
    int index;
    Tutorial kind;
};

class LevelTutorialTest : public testing::TestWithParam<int> {};

TEST_P(LevelTutorialTest, IntroducesItsCannonKindWhereTheGameExplainsIt) {
    static const std::vector<TutorialCase> explained{{0, Tutorial::RedCross},      {1, Tutorial::FixedCannon},
                                                     {4, Tutorial::AutoCannon},    {8, Tutorial::HommingCannon},
                                                     {12, Tutorial::TripleCannon}, {17, Tutorial::BurstCannon}};
    int index = GetParam();
    Tutorial expected = Tutorial::None;
    for (const TutorialCase& c : explained) {
        if (c.index == index) expected = c.kind;
    }
    LevelPlayer player;
    auto error = player.Enter(Tools::LevelSceneName(index));
    ASSERT_FALSE(error) << *error;
    LevelController* level = player.World().FindFirst<LevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->TutorialType(), expected);
}

TEST_P(LevelTutorialTest, ShowsThePlayersWaterwayWithABuoyAtEveryTurn) {
    LevelPlayer player;
    auto error = player.Enter(Tools::LevelSceneName(GetParam()));
    ASSERT_FALSE(error) << *error;
    Waterway* waterway = player.World().FindFirst<Waterway>();
    ASSERT_NE(waterway, nullptr);
    PlayerWrapper* boat = player.World().FindFirst<PlayerWrapper>();
    ASSERT_NE(boat, nullptr);
    size_t waypoints = boat->PathFollower()->PathToFollow()->Count();
    EXPECT_EQ(waterway->BuoyCount(), waypoints - 1);
    EXPECT_GT(waterway->DotCount(), waypoints);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTutorialTest, testing::Range(0, CorsavoApp::NUM_LEVELS));

class LevelSolutionTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        scene = Tools::LevelSceneName(GetParam());
        ASSERT_TRUE(Solutions().contains(scene)) << scene << " has no committed solution";
        entry = Solutions()[scene];
        ASSERT_FALSE(player.StartError());
    }

    std::string scene;
    nlohmann::json entry;
    LevelPlayer player;
};

TEST_P(LevelSolutionTest, BestTapsClearWithThreeStarsAtTheRecordedTime) {
    LevelRun run = player.Play(scene, Taps(entry["taps"]));
    ASSERT_EQ(run.end, GameState::LevelClear) << scene;
    EXPECT_EQ(run.stars, 3);
    // Within a millisecond: the stopwatch keeps float seconds of real time, and
    // the solver's player has run for hours of game time when it records a run.
    EXPECT_NEAR(run.milliseconds, entry["milliseconds"].get<int>(), 1);
    EXPECT_EQ(run.tapsDone, static_cast<int>(entry["taps"].size()));
    // Three stars need good play, and are within reach.
    int limit = Limit(GetParam());
    EXPECT_GE(run.milliseconds, limit * 70 / 100) << "too easy: best " << run.milliseconds << " ms of " << limit;
    EXPECT_LE(run.milliseconds, limit * 97 / 100) << "too hard: best " << run.milliseconds << " ms of " << limit;
}

TEST_P(LevelSolutionTest, FewestTapsRunClearsWithThreeStars) {
    ASSERT_TRUE(entry.contains("fewestTapsRun"));
    LevelRun run = player.Play(scene, Taps(entry["fewestTapsRun"]));
    ASSERT_EQ(run.end, GameState::LevelClear) << scene;
    EXPECT_EQ(run.stars, 3);
    EXPECT_EQ(run.tapsDone, entry["fewestTaps3Stars"].get<int>());
}

TEST_P(LevelSolutionTest, RobustRunClearsAndMeetsItsTarget) {
    ASSERT_TRUE(entry.contains("robustRun")) << scene << " has no robust run";
    const nlohmann::json& robust = entry["robustRun"];
    LevelRun run = player.Play(scene, Taps(robust["taps"]));
    ASSERT_EQ(run.end, GameState::LevelClear) << scene;
    EXPECT_NEAR(run.milliseconds, robust["milliseconds"].get<int>(), 1);
    EXPECT_EQ(run.stars, robust["stars"].get<int>());
    // The figure itself takes hundreds of replays; the solver measures it.
    double tolerance = robust["tolerance"].get<double>();
    bool met = tolerance + 1e-9 >= LevelsTable::RobustTarget(GetParam());
    EXPECT_TRUE(met) << scene << ": taps a tenth of a second off clear too rarely (" << tolerance * 100 << " %)";
}

TEST_P(LevelSolutionTest, EveryTapOfTheRobustRunMayBeATenthEarlyOrLateInTheFirstLevels) {
    if (GetParam() > 11) GTEST_SKIP() << "the later levels ask for more precision";
    std::vector<double> taps = Taps(entry["robustRun"]["taps"]);
    for (size_t i = 0; i < taps.size(); ++i) {
        for (double off : {-0.1, 0.1}) {
            std::vector<double> moved = taps;
            moved[i] = std::max(0.0, moved[i] + off);
            std::sort(moved.begin(), moved.end());
            LevelRun run = player.Play(scene, moved);
            EXPECT_EQ(run.end, GameState::LevelClear)
                << scene << ": tap " << i + 1 << " at " << taps[i] << " moved by " << off << " s";
        }
    }
}

TEST_P(LevelSolutionTest, UntappedRunEndsAsRecordedAndDiesFromTheThirdLevelOn) {
    LevelRun run = player.Play(scene, {});
    EXPECT_EQ(GameStateName(run.end), entry["untapped"]["end"].get<std::string>());
    EXPECT_NEAR(run.milliseconds, entry["untapped"]["milliseconds"].get<int>(), 1);
    if (GetParam() >= 2) {
        EXPECT_EQ(run.end, GameState::GameOver) << scene << " is cleared without a tap";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelSolutionTest, testing::Range(0, CorsavoApp::NUM_LEVELS));

// The store pictures are taken by a script that plays three levels with fixed
// taps; each level must do what its picture is meant to show.
TEST(StoreScriptLevels, ThirdLevelIsClearedUnhurtWithTheScriptsTaps) {
    LevelPlayer player;
    LevelRun run = player.Play(Tools::LevelSceneName(2), {1.5, 2.0, 6.5, 7.2});
    EXPECT_EQ(run.end, GameState::LevelClear);
    EXPECT_EQ(run.hitMilliseconds, -1);
}

TEST(StoreScriptLevels, EighthLevelIsStillInPlayFiveSecondsIn) {
    LevelPlayer player;
    LevelPlayer::Options options;
    options.maxSeconds = 5.2;
    LevelRun run = player.Play(Tools::LevelSceneName(7), {2.0, 2.9}, options);
    EXPECT_EQ(run.hitMilliseconds, -1) << "hit at " << run.hitMilliseconds << " ms";
    EXPECT_NE(run.end, GameState::LevelClear);
}

TEST(StoreScriptLevels, SeventeenthLevelEndsInAHitWithinTwentySeconds) {
    LevelPlayer player;
    LevelPlayer::Options options;
    options.maxSeconds = 20;
    LevelRun run = player.Play(Tools::LevelSceneName(16), {1.5, 2.4}, options);
    EXPECT_GE(run.hitMilliseconds, 0);
    EXPECT_LT(run.hitMilliseconds, 20000);
}

}  // namespace
