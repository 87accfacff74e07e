// A finger given on the command line: down, moved along its points a frame at
// a time, and lifted in the frame after the last point.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "engine/core/world.h"

namespace {

// Parses one --touch argument, gives the resulting touches to an InputScript and steps a World
// through seven frames, comparing the reported touch with a table. BeforeFrame() is called ahead
// of Step() for the same frame, and the result is read after the step through a reference to the
// world's own input.
TEST(InputScriptTest, AFingerMovesAlongItsPointsAndLiftsAfterTheLast) {
    ParseResult r = ParseCommandLine({"--touch", "2@1:100,100;3:200,100;4:200,300"});
    ASSERT_EQ(r.error, "");
    engine::World world;
    InputScript script({}, {}, r.options.touches);
    const engine::Input& input = world.GetInput();
    struct Seen {
        int count;
        engine::Input::Phase phase;
        float x, y;
    };
    // The row number is the frame. Frame 2 has no point of its own, so it lies halfway between
    // frames 1 and 3: (100 + 200) / 2 = 150. Rows with a count of 0 have filler in the other
    // fields.
    const Seen expected[] = {{0, engine::Input::Phase::Began, 0, 0},     {1, engine::Input::Phase::Began, 100, 100},
                             {1, engine::Input::Phase::Moved, 150, 100}, {1, engine::Input::Phase::Moved, 200, 100},
                             {1, engine::Input::Phase::Moved, 200, 300}, {1, engine::Input::Phase::Ended, 200, 300},
                             {0, engine::Input::Phase::Began, 0, 0}};
    for (long frame = 0; frame < 7; ++frame) {
        EXPECT_EQ(script.BeforeFrame(world, frame), "");
        world.Step(1.0 / 60);
        const Seen& e = expected[frame];
        ASSERT_EQ(input.TouchCount(), e.count) << "frame " << frame;
        // With no touch there is nothing for front() to return.
        if (e.count == 0) continue;
        const engine::Input::Touch& t = input.Touches().front();
        EXPECT_EQ(t.id, 2);
        EXPECT_EQ(t.phase, e.phase) << "frame " << frame;
        EXPECT_FLOAT_EQ(t.position.x, e.x) << "frame " << frame;
        EXPECT_FLOAT_EQ(t.position.y, e.y) << "frame " << frame;
    }
}

}  // namespace
