// Input events become per-frame state at the start of a frame.
#include <gtest/gtest.h>

#include "engine/core/input.h"

using engine::Input;

namespace {

// Queues raw events on an Input and reads its state after each BeginFrame, the call that turns the
// queue into what a frame sees. A release queued together with its press is held back until the
// next BeginFrame, so code that polls once a frame sees both.
TEST(InputTest, APressAndReleaseInOneFrameAreSeenInTwoFrames) {
    Input input;
    input.QueueTap({10, 20});
    input.BeginFrame();
    EXPECT_TRUE(input.MouseButtonDown(0));
    EXPECT_TRUE(input.MouseButton(0));
    EXPECT_FALSE(input.MouseButtonUp(0));
    EXPECT_EQ(input.MousePosition(), (engine::Vec2{10, 20}));
    input.BeginFrame();
    EXPECT_FALSE(input.MouseButtonDown(0));
    EXPECT_TRUE(input.MouseButtonUp(0));
    EXPECT_FALSE(input.MouseButton(0));
    input.BeginFrame();
    EXPECT_FALSE(input.MouseButtonUp(0));
}

TEST(InputTest, TouchesGoThroughTheirPhases) {
    Input input;
    input.QueueTouchDown(7, {1, 1});
    input.QueueTouchMove(7, {4, 5});  // in the same frame: moves the new touch
    input.QueueTouchUp(7, {4, 5});    // waits for the next frame
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, Input::Phase::Began);
    // The touch began at {1, 1}, but the move queued behind it is already applied, and the phase
    // stays Began.
    EXPECT_EQ(input.Touches()[0].position, (engine::Vec2{4, 5}));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, Input::Phase::Ended);
    // An ended touch stays listed for one frame so its end can be read.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, TheBackKeyIsTheReleaseOfEscape) {
    Input input;
    // No press came before, so the release must count without a key known to be held.
    input.QueueKeyUp(Input::Key::Escape);  // phones send the release alone
    input.BeginFrame();
    EXPECT_TRUE(input.BackReleased());
    input.BeginFrame();
    EXPECT_FALSE(input.BackReleased());

    input.QueueKeyDown(Input::Key::Escape);
    input.QueueKeyUp(Input::Key::Escape);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyDown(Input::Key::Escape));
    EXPECT_FALSE(input.BackReleased());
    input.BeginFrame();
    EXPECT_TRUE(input.BackReleased());
}

}  // namespace
