// Frames of play allocate nothing: every shipped level, played headless and
// not drawn with its solution's taps, makes no heap allocation through
// operator new on any frame after the first second of play. Pools, lists and
// picture sizes a level needs are made when the engine starts, when the level
// loads or in its first second. The frame that ends play (records stored, the
// end panel shown) is counted and printed apart, not held to zero.
//
// CORSAVO_ALLOCATION_TRACE=1 writes the call stack of each counted allocation
// to stderr (pipe it through c++filt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "engine/core/world.h"
#include "game/level_controller.h"
#include "game/tap_script.h"
#include "levels/level_play.h"
#include "levels/level_solutions.h"

namespace {

// Play before this stopwatch time may still fill pools and caches.
constexpr int WARM_UP_MILLISECONDS = 1000;
// No shipped level plays longer; a run that does has gone wrong.
constexpr int FRAME_LIMIT = 200 * 60;

const std::map<std::string, LevelSolution>& Solutions() {
    static const auto solutions = LevelSolutions::Read(std::string(CORSAVO_TEST_DATA) + "/level_solutions.json",
                                                       "tests/data/level_solutions.json");
    return solutions;
}

std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    for (const auto& [name, solution] : Solutions()) names.push_back(name);
    return names;
}

bool Tracing() {
    const char* trace = std::getenv("CORSAVO_ALLOCATION_TRACE");
    return trace != nullptr && std::string(trace) == "1";
}

TEST(CountingAllocator, CountsTheAllocationsOfThisThreadWhileOn) {
    counting_allocator::Start();
    auto* one = new std::string(100, 'x');
    std::vector<int> two(10);
    long counted = counting_allocator::Stop();
    delete one;
    EXPECT_EQ(counted, 3) << "the string object, its text and the vector's elements";
    auto* uncounted = new int(3);
    delete uncounted;
    counting_allocator::Start();
    EXPECT_EQ(counting_allocator::Stop(), 0) << "counting starts from zero";
}

class FrameAllocations : public testing::TestWithParam<std::string> {};

TEST_P(FrameAllocations, NoFrameOfPlayAfterTheFirstSecondAllocates) {
    const std::string& scene = GetParam();
    LevelPlayer player;
    ASSERT_FALSE(player.StartError()) << *player.StartError();
    ASSERT_FALSE(player.Enter(scene)) << *player.Enter(scene);
    engine::World& world = player.World();
    LevelController* level = world.FindFirst<LevelController>();
    ASSERT_NE(level, nullptr) << scene;

    TapScript taps(Solutions().at(scene).taps);
    counting_allocator::SetTracing(Tracing());
    long allocations = 0;
    int counted = 0;
    int allocatingFrames = 0;
    long most = 0;
    long endingAllocations = -1;
    for (int frame = 0; frame < FRAME_LIMIT; ++frame) {
        GameState state = level->GetGameState();
        if (state == GameState::LevelClear || state == GameState::GameOver) break;
        bool count =
            state == GameState::Playing && level->GetStopwatch().GetElapsedMilliseconds() >= WARM_UP_MILLISECONDS;
        if (count) counting_allocator::Start();
        taps.BeforeFrame(world);
        world.Step(LevelPlayer::FRAME);
        if (!count) continue;
        long n = counting_allocator::Stop();
        if (level->GetGameState() != GameState::Playing) {
            // The frame that ends play stores the records and shows the end of the level.
            endingAllocations = n;
            continue;
        }
        allocations += n;
        allocatingFrames += n > 0 ? 1 : 0;
        most = std::max(most, n);
        ++counted;
    }
    counting_allocator::SetTracing(false);
    EXPECT_EQ(level->GetGameState(), GameState::LevelClear) << scene << " did not clear with its solution";
    EXPECT_GT(counted, 0) << scene << " never played past its first second";
    RecordProperty("frames", counted);
    RecordProperty("allocations", static_cast<int>(allocations));
    RecordProperty("endingFrameAllocations", static_cast<int>(endingAllocations));
    std::printf(
        "%s: %d frames of play counted, %ld allocations on %d of them (at most %ld in one); "
        "%ld on the frame that ended it\n",
        scene.c_str(), counted, allocations, allocatingFrames, most, endingAllocations);
    EXPECT_EQ(allocations, 0) << scene << ": " << allocatingFrames << " of " << counted
                              << " frames allocated; run with CORSAVO_ALLOCATION_TRACE=1 to see where";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FrameAllocations, testing::ValuesIn(LevelNames()),
                         [](const testing::TestParamInfo<std::string>& level) { return level.param; });

}  // namespace
