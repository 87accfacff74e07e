// Frames of play allocate nothing: every shipped level, played headless and
// not drawn with its solution's taps, makes no heap allocation through
// operator new on any frame after the first second of play, and neither does
// a drawn frame of Level002. Pools, lists, picture sizes and textures a level
// needs are made when the engine starts, when the level loads or in its first
// second. The frame that ends play (records stored, the end panel shown) is
// counted and printed apart, not held to zero.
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
#include "engine/render/render_system.h"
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

/// What the allocation counter saw over one run of a level.
struct CountedRun {
    GameState end = GameState::Restart;
    int frames = 0;  // frames of play counted
    long allocations = 0;
    int allocatingFrames = 0;
    long most = 0;                // in one frame
    long endingAllocations = -1;  // on the frame that ended play
};

/// Plays `scene`, entered already, to its end with its solution's taps,
/// counting the allocations of every frame of play after the first second.
CountedRun PlayCounting(engine::World& world, LevelController& level, const std::string& scene) {
    TapScript taps(Solutions().at(scene).taps);
    counting_allocator::SetTracing(Tracing());
    CountedRun run;
    for (int frame = 0; frame < FRAME_LIMIT; ++frame) {
        GameState state = level.GetGameState();
        if (state == GameState::LevelClear || state == GameState::GameOver) break;
        bool count =
            state == GameState::Playing && level.GetStopwatch().GetElapsedMilliseconds() >= WARM_UP_MILLISECONDS;
        if (count) counting_allocator::Start();
        taps.BeforeFrame(world);
        world.Step(LevelPlayer::FRAME);
        if (!count) continue;
        long n = counting_allocator::Stop();
        if (level.GetGameState() != GameState::Playing) {
            // The frame that ends play stores the records and shows the end of the level.
            run.endingAllocations = n;
            continue;
        }
        run.allocations += n;
        run.allocatingFrames += n > 0 ? 1 : 0;
        run.most = std::max(run.most, n);
        ++run.frames;
    }
    counting_allocator::SetTracing(false);
    run.end = level.GetGameState();
    return run;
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

    const CountedRun run = PlayCounting(world, *level, scene);
    EXPECT_EQ(run.end, GameState::LevelClear) << scene << " did not clear with its solution";
    EXPECT_GT(run.frames, 0) << scene << " never played past its first second";
    RecordProperty("frames", run.frames);
    RecordProperty("allocations", static_cast<int>(run.allocations));
    RecordProperty("endingFrameAllocations", static_cast<int>(run.endingAllocations));
    std::printf(
        "%s: %d frames of play counted, %ld allocations on %d of them (at most %ld in one); "
        "%ld on the frame that ended it\n",
        scene.c_str(), run.frames, run.allocations, run.allocatingFrames, run.most, run.endingAllocations);
    EXPECT_EQ(run.allocations, 0) << scene << ": " << run.allocatingFrames << " of " << run.frames
                                  << " frames allocated; run with CORSAVO_ALLOCATION_TRACE=1 to see where";
}

// Drawn, the sprites, images and labels of a level in play come from textures
// kept between frames, and nothing about a kept label is looked up again, so a
// drawn frame allocates nothing either once the level's pictures exist: the
// first time a picture is shown at a size it is rasterised, so the level is
// played through once before counting. One level: drawing is slow here.
TEST(DrawnFrameAllocations, NoDrawnFrameOfASecondRunAfterItsFirstSecondAllocates) {
    const std::string scene = "Level002";
    LevelPlayer player;
    ASSERT_FALSE(player.StartError()) << *player.StartError();
    auto* render = player.World().FindSystem<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    render->SetDrawing(true);
    ASSERT_EQ(player.Play(scene, Solutions().at(scene).taps).end, GameState::LevelClear);
    ASSERT_FALSE(player.Enter(scene)) << *player.Enter(scene);
    LevelController* level = player.World().FindFirst<LevelController>();
    ASSERT_NE(level, nullptr);

    const CountedRun run = PlayCounting(player.World(), *level, scene);
    EXPECT_EQ(run.end, GameState::LevelClear);
    EXPECT_GT(render->DrawnSprites(), 0) << "nothing was drawn";
    EXPECT_GT(run.frames, 0);
    EXPECT_EQ(run.allocations, 0) << run.allocatingFrames << " of " << run.frames
                                  << " drawn frames allocated; run with CORSAVO_ALLOCATION_TRACE=1 to see where";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FrameAllocations, testing::ValuesIn(LevelNames()),
                         [](const testing::TestParamInfo<std::string>& level) { return level.param; });

}  // namespace
