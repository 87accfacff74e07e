// The solver's tolerance figure and its robust search, on the first level
// with a cannon: its fastest run taps on the last frame that works, and a
// player who taps a little late loses it; the robust run must not.
#include <gtest/gtest.h>

#include "levels/level_play.h"
#include "levels/solver.h"

namespace {

constexpr const char* LEVEL = "Level001";

class SolverTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(player.StartError()) << *player.StartError();
        ASSERT_FALSE(player.Enter(LEVEL));
    }
    bool Clears(const Taps& taps) { return player.Play(LEVEL, taps).end == GameState::LevelClear; }

    LevelPlayer player;
    Solver solver{player, LEVEL, 1, false};
};

TEST_F(SolverTest, ToleranceRepeatsAndTellsExactTapsFromSafeOnes) {
    // Untapped, the boat runs into the cannon's fire; two taps around 2.5 s
    // send it back out of the line of fire and on again.
    ASSERT_FALSE(Clears({}));
    EXPECT_EQ(solver.Tolerance({}, 20), 0);
    double exact = solver.Tolerance({2.9, 3.05}, 20);
    EXPECT_EQ(solver.Tolerance({2.9, 3.05}, 20), exact) << "the same seed gives the same figure";
    EXPECT_GT(exact, 0);
    EXPECT_LT(exact, 0.8) << "a run that taps on the last frame that works forgives little";
}

TEST_F(SolverTest, RobustRunCentresItsTapsAndForgivesTapsOffByATenth) {
    Taps fastest{2.9, 3.05};
    ASSERT_TRUE(Clears(fastest));
    auto robust = solver.FindRobust({fastest, {0.5, 0.6}}, 20, 10);  // the second seed does not clear
    ASSERT_TRUE(robust);
    EXPECT_EQ(robust->run.end, GameState::LevelClear);
    EXPECT_GE(robust->tolerance, 0.95);
    EXPECT_GT(robust->tolerance, solver.Tolerance(fastest, 20));
    EXPECT_EQ(robust->tolerance, solver.Tolerance(robust->taps, 20))
        << "the figure counts the estimate's replays with the rest, as if all were played again";
    // Centred: each tap alone may be a tenth early or late.
    for (size_t i = 0; i < robust->taps.size(); ++i) {
        for (double off : {-0.1, 0.1}) {
            Taps moved = robust->taps;
            moved[i] += off;
            EXPECT_TRUE(Clears(moved)) << "tap " << i << " moved by " << off;
        }
    }
}

TEST_F(SolverTest, CentringGoesOnUntilNoTapMoves) {
    // A tap moved to the middle of its span changes the spans of the others,
    // so one pass over the taps is not enough. On this level the second pass
    // leaves every tap in its middle: centring that plan again moves none.
    Taps once = solver.Centred({2.9, 3.05});
    ASSERT_TRUE(Clears(once));
    EXPECT_EQ(solver.Centred(once), once);
}

TEST_F(SolverTest, RobustSearchWithoutAClearFindsNothing) { EXPECT_FALSE(solver.FindRobust({{}, {0.5, 0.6}}, 10, 5)); }

// Workers play the candidate runs ahead of the search; what it finds, and how
// many runs it reads, must not depend on how many there are.
TEST(SolverJobsTest, AnyNumberOfWorkersFindsWhatOneFinds) {
    std::vector<std::string> entries;
    for (int jobs : {1, 2, 8}) {
        LevelPlayer player;
        ASSERT_FALSE(player.Enter(LEVEL));
        Solver solver(player, LEVEL, 3, false, jobs);
        solver.SetToleranceReplays(10);
        entries.push_back(solver.Solve(nlohmann::json::object()).dump(2));
    }
    EXPECT_NE(entries[0].find("\"robustRun\""), std::string::npos) << entries[0];
    EXPECT_EQ(entries[0], entries[1]) << "2 jobs";
    EXPECT_EQ(entries[0], entries[2]) << "8 jobs";
}

}  // namespace
