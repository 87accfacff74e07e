// The fade templates' end-of-animation reporter.
#include "shell/zorvik_animation_controller.h"

#include <string>

#include <gtest/gtest.h>

#include "shell_test_support.h"

namespace {

// Attaches the controller to a scene object, hands it a callback through InitializeAnimation and
// fires OnAnimationFinished by hand, so no animation has to play. The callback receives the object
// that owns the controller. The cases cover a finish with no callback set, a callback that
// installs its successor while it runs, and a finish raised by method name on a component built
// from scene data.
TEST(ZorvikAnimationController, FinishWithoutCallbackDoesNothingAndACallbackGetsItsObject) {
    ShellWorld shell;
    engine::SceneObject& object = shell.world.CreateObject("Fade");
    auto& controller = object.AddComponent<ZorvikAnimationController>();
    controller.OnAnimationFinished();
    engine::SceneObject* received = nullptr;
    controller.InitializeAnimation([&](engine::SceneObject& o) { received = &o; });
    controller.OnAnimationFinished();
    EXPECT_EQ(received, &object);
}

TEST(ZorvikAnimationController, CallbackMayReplaceItselfWhileRunning) {
    ShellWorld shell;
    auto& controller = shell.world.CreateObject("Fade").AddComponent<ZorvikAnimationController>();
    std::string calls;
    controller.InitializeAnimation([&](engine::SceneObject&) {
        calls += "first ";
        // Replaces the callback that is executing right now. The line after it still uses the
        // captures, so the controller has to keep the running callable alive until it returns.
        controller.InitializeAnimation([&](engine::SceneObject&) { calls += "second"; });
        calls += "still-running ";
    });
    controller.OnAnimationFinished();
    controller.OnAnimationFinished();
    EXPECT_EQ(calls, "first still-running second");
}

TEST(ZorvikAnimationController, AnimationsCanReportTheEndByName) {
    ShellWorld shell;
    shell.Load("Scene", {{"objects", {ObjectJson("Fade", {{{"type", "ZorvikAnimationController"}}})}}});
    engine::SceneObject& object = *shell.world.FindRoot("Fade");
    int calls = 0;
    object.GetComponent<ZorvikAnimationController>()->InitializeAnimation([&](engine::SceneObject&) { ++calls; });
    EXPECT_TRUE(engine::CallMethod(object, "OnAnimationFinished"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
