// The stand-in fade animation ends after its seconds of real time, also when
// the game is paused, and reports the end once.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "shell/timed_animation.h"
#include "shell/zorvik_animation_controller.h"
#include "shell_test_support.h"

namespace {

class TimedAnimationTest : public testing::Test {
protected:
    /// An object with the controller (or not) and a 0.1 second animation, started this frame.
    engine::SceneObject& Animated(bool withController = true) {
        nlohmann::json components = {{{"type", "TimedAnimation"}, {"seconds", 0.1}}};
        if (withController) components.push_back({{"type", "ZorvikAnimationController"}});
        shell.Load("Scene", {{"objects", {ObjectJson("Fade", components)}}});
        engine::SceneObject& object = *shell.world.FindRoot("Fade");
        if (auto* controller = object.GetComponent<ZorvikAnimationController>()) {
            controller->InitializeAnimation([this](engine::SceneObject& finished) {
                ++calls;
                finishedObject = &finished;
            });
        }
        return object;
    }

    ShellWorld shell;
    int calls = 0;
    engine::SceneObject* finishedObject = nullptr;
};

TEST_F(TimedAnimationTest, EndsOnceAfterItsSecondsOfRealTimeEvenWhenPaused) {
    engine::SceneObject& object = Animated();
    shell.world.Time().SetTimeScale(0);
    shell.Frames(6);  // 0.1 s, the frame that starts the clock included
    EXPECT_EQ(calls, 0);
    shell.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finishedObject, &object);
    shell.Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimedAnimationTest, WithoutControllerItReportsTheMissingListener) {
    engine::LogCapture capture;
    Animated(false);
    shell.Frames(10);
    EXPECT_EQ(capture.Count("TimedAnimation: Fade has no ZorvikAnimationController"), 1);
}

}  // namespace
