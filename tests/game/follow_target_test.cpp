// The camera follower: the wait over the goal, the one report at the end of
// the first glide, and standing still without a target or while paused.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/follow_target.h"
#include "game/game_components.h"
#include "shell/shell_test_support.h"

namespace {

// Runs the camera follower against a boat and counts its reports. Camera loads the scene, sets the
// limits and the callback, and runs one frame; the test then picks a state and steps on. From
// OnCross the follower waits, switches to Following by itself and reports when its first glide
// ends.
class FollowTargetTest : public testing::Test {
protected:
    FollowTargetTest() { RegisterGameComponents(shell.world.Registry()); }

    FollowTarget& Camera(engine::Vec3 boat, bool withTarget = true) {
        nlohmann::json follower = {{"type", "FollowTarget"}};
        // Without this field the follower has no target, though the boat is still in the scene.
        if (withTarget) follower["target"] = {{"ref", "Boat"}};
        shell.Load("Level", {{"objects",
                              {{{"name", "Boat"}, {"position", {boat.x, boat.y, 0}}},
                               {{"name", "Camera"},
                                {"position", {0, 0, -10}},
                                {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}, follower}}}}}});
        FollowTarget& f = *shell.world.FindFirst<FollowTarget>();
        // Wide enough that the limits cannot hold the camera back, as the boats here stay within 9
        // units of the origin.
        f.SetCameraLimits({-100, -100, 200, 200});
        f.SetOnInitialFollowEnd([this] { ++reports; });
        shell.Frames(1);  // its first frame
        return f;
    }
    // Looks the camera up by name each time, so it also works after a new scene has been loaded.
    engine::Vec3 CameraPosition() { return shell.world.FindRoot("Camera")->Position(); }

    ShellWorld shell;
    // Counts over the whole test and is not reset by another call of Camera.
    int reports = 0;
};

TEST_F(FollowTargetTest, ABoatUnderTheCameraEndsTheGlideInTheFirstFollowingFrame) {
    FollowTarget& f = Camera({0.005f, 0, 0});
    f.SetState(FollowTarget::FollowState::OnCross);
    EXPECT_FLOAT_EQ(f.Smoothing(), FollowTarget::SMOOTHING_INITIAL);
    int frames = shell.FramesUntil([&] { return reports > 0; }, 200);
    // 60 frames of waiting, the frame that switches to following, and the first following frame.
    EXPECT_EQ(frames, 61);
    shell.Frames(120);
    EXPECT_EQ(reports, 1) << "reported once in the camera's life";
    EXPECT_EQ(f.State(), FollowTarget::FollowState::Following);
}

TEST_F(FollowTargetTest, TheGlideApproachesTheBoatAndReportsWhenItSettles) {
    FollowTarget& f = Camera({6, 2, 0});
    f.SetState(FollowTarget::FollowState::OnCross);
    // Two frames more than the wait of 60, so the glide has begun but is far from done.
    shell.Frames(62);
    engine::Vec3 p = CameraPosition();
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 6);
    EXPECT_FLOAT_EQ(p.z, -10) << "the camera keeps its depth";
    EXPECT_EQ(reports, 0);
    EXPECT_GT(shell.FramesUntil([&] { return reports > 0; }, 2000), 0);
    // The report comes when the camera is close enough, not exactly on the boat, hence the wide
    // tolerance.
    EXPECT_NEAR(CameraPosition().x, 6, 0.7);
}

TEST_F(FollowTargetTest, WithoutATargetOrWhilePausedTheCameraStaysPut) {
    FollowTarget& lost = Camera({6, 2, 0}, false);
    // Set to Following directly, so the missing target and not the initial wait is what keeps the
    // camera still.
    lost.SetState(FollowTarget::FollowState::Following);
    shell.Frames(120);
    EXPECT_EQ(CameraPosition(), (engine::Vec3{0, 0, -10}));
    EXPECT_EQ(reports, 0) << "the level would stay in its glide";

    // Loads a new scene, so the follower from the first half must not be used from here on.
    FollowTarget& paused = Camera({6, 2, 0});
    paused.SetState(FollowTarget::FollowState::NotFollow);
    EXPECT_FLOAT_EQ(paused.Smoothing(), FollowTarget::SMOOTHING_PLAYING);
    // Moves the boat further away, so that a camera still following would visibly leave its place.
    shell.world.FindRoot("Boat")->SetPosition({9, 9, 0});
    shell.Frames(60);
    EXPECT_EQ(CameraPosition(), (engine::Vec3{0, 0, -10}));
}

}  // namespace
