// The UI's input in the frame: pointer input applied before the hooks run, the wheel,
// and the taken marks lasting one frame.
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"

using engine::Input;

namespace {

TEST(UiInputTest, TheAfterBeginFrameHandlerSeesTheAppliedStateOnce) {
    Input input;
    int calls = 0;
    bool sawPress = false;
    input.RunAfterNextBeginFrame([&] {
        ++calls;
        sawPress = input.MouseButtonDown(0);
        input.MarkPointerTakenByUi(Input::MOUSE_POINTER);
    });
    input.QueueMouseDown(0, {1, 1});
    input.BeginFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawPress);
    EXPECT_TRUE(input.PointerTakenByUi(Input::MOUSE_POINTER));
    EXPECT_FALSE(input.PointerTakenByUi(3));
    input.BeginFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(input.PointerTakenByUi());
}

TEST(UiInputTest, WheelTurnsAddUpForOneFrame) {
    Input input;
    input.QueueMouseWheel(1);
    input.QueueMouseWheel(0.5f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.MouseWheelDelta(), 1.5f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.MouseWheelDelta(), 0);
}

}  // namespace
