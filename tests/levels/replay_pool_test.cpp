// The replay pool answers what the player itself answers, whichever worker
// plays a run, in whatever order the runs are taken, and under a limit
// lowered after the run was handed out.
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "levels/level_play.h"
#include "levels/replay_pool.h"

namespace {

constexpr const char* LEVEL = "Level001";

void ExpectSameRun(const LevelRun& expected, const LevelRun& actual, const std::string& what) {
    EXPECT_EQ(expected.end, actual.end) << what;
    EXPECT_EQ(expected.milliseconds, actual.milliseconds) << what;
    EXPECT_EQ(expected.hitMilliseconds, actual.hitMilliseconds) << what;
    EXPECT_EQ(expected.stars, actual.stars) << what;
    EXPECT_EQ(expected.tapsDone, actual.tapsDone) << what;
    EXPECT_EQ(expected.openingFrames, actual.openingFrames) << what;
    EXPECT_EQ(expected.progress, actual.progress) << what;
    EXPECT_EQ(expected.progressMilliseconds, actual.progressMilliseconds) << what;
    EXPECT_EQ(expected.frames, actual.frames) << what;
}

LevelRun PlayedWithin(LevelPlayer& player, const std::vector<double>& taps, double maxSeconds) {
    LevelPlayer::Options options;
    options.maxSeconds = maxSeconds;
    return player.Play(LEVEL, taps, options);
}

class ReplayPoolTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(player.StartError()) << *player.StartError();
        ASSERT_FALSE(player.Enter(LEVEL));
    }
    LevelPlayer player;
    // Untapped the boat is shot, two taps around 3 s clear the level, and the others end on the way.
    const std::vector<std::vector<double>> runs{{}, {2.9, 3.05}, {0.5, 0.6}, {1.0}, {2.5, 2.6, 4.0, 4.3}};
};

TEST_F(ReplayPoolTest, WorkersAnswerAsThePlayerDoesInAnyOrder) {
    for (int workers : {1, 3}) {
        ReplayPool pool(player, LEVEL, workers);
        std::vector<ReplayPool::Ticket> tickets;
        for (const auto& taps : runs) tickets.push_back(pool.Submit(taps, 120));
        std::vector<LevelRun> taken(runs.size());
        for (size_t i = runs.size(); i-- > 0;) taken[i] = pool.Take(tickets[i], 120);
        for (size_t i = 0; i < runs.size(); ++i) {
            ExpectSameRun(PlayedWithin(player, runs[i], 120), taken[i],
                          "run " + std::to_string(i) + " with " + std::to_string(workers) + " workers");
        }
        EXPECT_EQ(pool.WorkerRuns(), workers > 1 ? static_cast<int>(runs.size()) : 0);
        EXPECT_EQ(pool.Replayed(), 0);
    }
}

TEST_F(ReplayPoolTest, ALimitLoweredAfterTheRunStartedGivesTheShorterRun) {
    LevelRun shot = PlayedWithin(player, {}, 120);
    ASSERT_EQ(shot.end, GameState::GameOver);
    double before = (shot.milliseconds - 500) / 1000.0;  // stops it while it still plays
    double after = (shot.milliseconds + 500) / 1000.0;   // lets it end by itself
    ReplayPool pool(player, LEVEL, 2);
    ReplayPool::Ticket cut = pool.Submit({}, 120);
    ReplayPool::Ticket whole = pool.Submit({}, 120);
    LevelRun stopped = pool.Take(cut, before);
    EXPECT_EQ(stopped.end, GameState::Playing);
    ExpectSameRun(PlayedWithin(player, {}, before), stopped, "limit below the end");
    EXPECT_EQ(pool.Replayed(), 1) << "a run that went on past the new limit is played again";
    ExpectSameRun(shot, pool.Take(whole, after), "limit above the end");
    EXPECT_EQ(pool.Replayed(), 1) << "a run that ended before the new limit stands";

    // Runs still waiting for a worker take the lowered limit before they start.
    std::vector<ReplayPool::Ticket> queued;
    for (int i = 0; i < 6; ++i) queued.push_back(pool.Submit({}, 120));
    pool.LowerLimits(before);
    for (ReplayPool::Ticket ticket : queued) ExpectSameRun(stopped, pool.Take(ticket, before), "queued, lowered");
}

TEST_F(ReplayPoolTest, ARunIsReadyOnceItsWorkerAnswered) {
    ReplayPool alone(player, LEVEL, 1);
    ReplayPool::Ticket here = alone.Submit(runs[1], 120);
    EXPECT_FALSE(alone.Ready(here)) << "alone, a run is played only when taken";
    EXPECT_FALSE(alone.WaitAny({here}));
    ExpectSameRun(PlayedWithin(player, runs[1], 120), alone.Take(here, 120), "alone");

    ReplayPool pool(player, LEVEL, 2);
    std::vector<ReplayPool::Ticket> tickets;
    for (const auto& taps : runs) tickets.push_back(pool.Submit(taps, 120));
    EXPECT_TRUE(pool.Started(tickets[0]) && pool.Started(tickets[1])) << "two workers take the first two runs";
    // The last run is wanted first: it goes ahead of the others still waiting,
    // so when the first worker is free it takes the last run, and the other
    // worker at most the next in the queue.
    ReplayPool::Ticket last = tickets.back();
    ASSERT_TRUE(pool.WaitAny({last}));
    EXPECT_TRUE(pool.Started(last));
    EXPECT_FALSE(pool.Started(tickets[3])) << "a run behind the wanted one started before it";
    int waits = 1;
    while (!pool.Ready(last)) {
        ASSERT_TRUE(pool.WaitAny({last}));
        ASSERT_LE(++waits, static_cast<int>(runs.size()));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        ExpectSameRun(PlayedWithin(player, runs[i], 120), pool.Take(tickets[i], 120), "run " + std::to_string(i));
    }
    EXPECT_FALSE(pool.Ready(tickets[0])) << "a ticket taken is done";
}

TEST_F(ReplayPoolTest, AStoppedRunEndsAtTheCheckThatStopsIt) {
    // How a worker gives up a run that was dropped while it played.
    LevelPlayer::Options options;
    int checks = 0;
    options.stop = [&] { return ++checks == 3; };
    LevelRun stopped = player.Play(LEVEL, runs[1], options);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(stopped.frames, 2 * LevelPlayer::STOP_EVERY_FRAMES);
    EXPECT_NE(stopped.end, GameState::LevelClear);
    // Never stopped, the run is the one without the check.
    options.stop = [] { return false; };
    ExpectSameRun(PlayedWithin(player, runs[1], 120), player.Play(LEVEL, runs[1], options), "never stopped");
}

TEST_F(ReplayPoolTest, DroppedRunsLeaveThePoolWorking) {
    ReplayPool pool(player, LEVEL, 2);
    std::vector<ReplayPool::Ticket> tickets;
    for (const auto& taps : runs) tickets.push_back(pool.Submit(taps, 120));
    pool.Drop(tickets[0]);  // under way: its worker is told to stop
    pool.Drop(tickets[4]);  // still waiting
    ExpectSameRun(PlayedWithin(player, runs[1], 120), pool.Take(tickets[1], 120), "after a drop");
    for (size_t i : {2, 3}) {
        ExpectSameRun(PlayedWithin(player, runs[i], 120), pool.Take(tickets[i], 120), "after a stop");
    }
    pool.DropAll();
    for (int round = 0; round < 2; ++round) {
        ReplayPool::Ticket ticket = pool.Submit(runs[1], 120);
        ExpectSameRun(PlayedWithin(player, runs[1], 120), pool.Take(ticket, 120), "after dropping all");
    }
}

TEST_F(ReplayPoolTest, ARunWhoseWorkerDiesIsPlayedByAnother) {
    ReplayPool pool(player, LEVEL, 2);
    std::vector<ReplayPool::Ticket> tickets;
    for (const auto& taps : runs) tickets.push_back(pool.Submit(taps, 120));
    std::vector<pid_t> workers = pool.WorkerProcesses();
    ASSERT_EQ(workers.size(), 2u);
    kill(workers[0], SIGKILL);
    for (size_t i = 0; i < runs.size(); ++i) {
        ExpectSameRun(PlayedWithin(player, runs[i], 120), pool.Take(tickets[i], 120), "run " + std::to_string(i));
    }
    EXPECT_EQ(pool.WorkerProcesses().size(), 1u);
    // With none left, the runs are played here.
    kill(pool.WorkerProcesses()[0], SIGKILL);
    ExpectSameRun(PlayedWithin(player, runs[1], 120), pool.Take(pool.Submit(runs[1], 120), 120), "no worker left");
    EXPECT_TRUE(pool.WorkerProcesses().empty());
}

}  // namespace
