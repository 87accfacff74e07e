// The first scene that ships runs headless through the start cover, to About
// with fades and back on the back key. (That every shipped scene and template
// loads is tested with every module's components, in tests/app.)
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "shell/click_corrector.h"
#include "shell/zorvik_first_scene_checker.h"
#include "shell_test_support.h"

namespace {

// Loads Start with the default world settings instead of a temporary asset directory, then steps
// frames and watches the app, the cover and the fades. SetUp sets the DPI before the load and runs
// no frame, so a test can still see the state that creation alone leaves behind. The app is held
// by a plain pointer because it lives on across scenes, while the cover belongs to Start and is
// held by a handle.
class ShippedStart : public testing::Test {
protected:
    void SetUp() override {
        shell.world.GetPlatform().SetDpi(420);
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        app = ShellTestApp::Instance();
        ASSERT_NE(app, nullptr);
        cover = shell.world.FindFirst<StartCoverController>();
        ASSERT_NE(cover, nullptr);
    }
    engine::SceneObject* Canvas() const { return shell.world.FindRoot("Canvas"); }

    ShellWorld shell;
    ShellTestApp* app = nullptr;
    engine::Handle<StartCoverController> cover;
};

TEST_F(ShippedStart, StartScreenHidesTheCoverThroughItsCallback) {
    auto* image = cover->GetComponent<engine::Image>();
    EXPECT_TRUE(image->Enabled()) << "shown by the app's creation";
    EXPECT_TRUE(cover->Object().ActiveSelf());
    // This single frame both initializes the app and runs the callback that hides the cover, so
    // the checks above it must come first.
    shell.Frames(1);
    EXPECT_TRUE(app->IsInitialized());
    EXPECT_FALSE(cover->Object().ActiveSelf()) << "the armed callback hid it at the cover's frame";
    EXPECT_NE(shell.world.FindFirst<ZorvikFirstSceneChecker>(), nullptr);
    EXPECT_EQ(shell.world.FindFirst<engine::EventSystem>()->DragThreshold(), 12);
    EXPECT_TRUE(shell.world.FindFirst<InterfaceScene>()->IsInterfaceStart());
}

TEST_F(ShippedStart, GoesToAboutAndBackWithFades) {
    shell.Frames(1);
    ZorvikApp::LoadAppScene("About");
    EXPECT_NE(Canvas()->FindChild("FadeOut"), nullptr);
    ASSERT_GT(shell.FramesUntil([&] { return shell.world.ActiveSceneName() == "About"; }), 0);
    // The new screen starts in this frame, and its start is what brings the fade-in.
    shell.Frames(1);
    EXPECT_NE(Canvas()->FindChild("FadeIn"), nullptr);
    ASSERT_GT(shell.FramesUntil([&] { return !app->IsFading(); }), 0);
    EXPECT_FALSE(shell.world.FindFirst<InterfaceScene>()->IsInterfaceStart());

    // PressBack runs two frames, with the key release in the second, so the fade-out is already
    // under way at the next check.
    shell.PressBack();
    EXPECT_TRUE(app->IsFading()) << "back on About fades out towards Start";
    ASSERT_GT(shell.FramesUntil([&] { return shell.world.ActiveSceneName() == "Start"; }), 0);
    ASSERT_GT(shell.FramesUntil([&] { return !app->IsFading(); }), 0);

    EXPECT_EQ(ShellTestApp::Instance(), app);
    // Start has now been loaded twice, so a duplicate app or ClickCorrector from the second load
    // would show up in these counts.
    EXPECT_EQ(shell.world.FindAll<ZorvikApp>().size(), 1u);
    EXPECT_EQ(shell.world.FindAll<ClickCorrector>().size(), 1u);
    EXPECT_EQ(app->NumAppStarts(), 1);
    // The first cover went away with the first Start scene, so the new one has to be looked up.
    auto* newCover = shell.world.FindFirst<StartCoverController>();
    ASSERT_NE(newCover, nullptr);
    EXPECT_FALSE(newCover->GetComponent<engine::Image>()->Enabled()) << "the cover is not shown a second time";
    EXPECT_EQ(app->CurrentInterfaceScene(), shell.world.FindFirst<InterfaceScene>());
}

}  // namespace
