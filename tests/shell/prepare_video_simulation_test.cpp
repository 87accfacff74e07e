// Preparing a screen for a video simulation: the canvas gets the app's video
// background, the safe-area panel the app colour and a narrower size.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/ui_rect_transform.h"
#include "shell/app_color.h"
#include "shell_test_support.h"
#include "support/temp_dir.h"

namespace {

// Both tests build a scene from Screen(), run one frame after the load, then call
// PrepareSceneForVideoSimulation on the screen and inspect the canvas it returns. The canvas is
// authored without an Image and the panel with sizeDelta (10, 20), so an added image and a changed
// size can only come from the call. The second test edits the scene by position, so the app object
// must stay first and the canvas second.
nlohmann::json Screen() {
    return {{"objects",
             {AppObject(),
              ScreenCanvas({ObjectJson(
                  "SafeAreaPanel", {{{"type", "Image"}}, {{"type", "RectTransform"}, {"sizeDelta", {10, 20}}}})})}}};
}

TEST(PrepareSceneForVideoSimulation, WithoutBackgroundReportsItAndGoesOn) {
    ShellWorld shell;
    shell.Load("Screen", Screen());
    shell.Frames(1);
    // Capturing begins after the load and the first frame, so the log checks below concern the
    // prepare call alone.
    engine::LogCapture capture;
    auto* screen = shell.world.FindFirst<RecordingScreen>();
    engine::Canvas* canvas = screen->PrepareSceneForVideoSimulation();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "imageVideoBackground is not set in ZorvikApp"));

    auto* background = canvas->GetComponent<engine::Image>();
    ASSERT_NE(background, nullptr) << "an image was added to the canvas";
    EXPECT_FALSE(background->Sprite().IsSet());
    engine::SceneObject* panel = canvas->Object().FindChild("SafeAreaPanel");
    EXPECT_EQ(panel->GetComponent<engine::Image>()->GetColor(), AppColor::Parse(ShellTestApp::APP_COLOR));
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->SizeDelta(), (engine::Vec2{-700, 0}));
}

TEST(PrepareSceneForVideoSimulation, UsesTheAppsBackgroundOnTheExistingImage) {
    TempDir assets;
    // The test compares the sprite's path and never its pixels, so the content does not matter.
    assets.Write("art/video.png", "not really a picture");
    ShellWorld shell{engine::World::Config{.assetDir = assets.Path()}};
    nlohmann::json scene = Screen();
    // AppObject puts the RecordingApp ahead of the ZorvikFirstSceneChecker, so component 0 is the
    // one that receives the field.
    scene["objects"][0]["components"][0]["imageVideoBackground"] = {{"asset", "art/video.png"}};
    scene["objects"][1]["components"].push_back({{"type", "Image"}, {"color", "#FF0000"}});
    shell.Load("Screen", scene);
    shell.Frames(1);
    engine::LogCapture capture;
    engine::Canvas* canvas = shell.world.FindFirst<RecordingScreen>()->PrepareSceneForVideoSimulation();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(canvas->Object().GetComponents<engine::Image>().size(), 1u) << "the canvas's own image is reused";
    EXPECT_EQ(canvas->GetComponent<engine::Image>()->Sprite().path, "art/video.png");
}

}  // namespace
