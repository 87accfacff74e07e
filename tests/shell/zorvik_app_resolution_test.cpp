// The application object's frame step watches the screen width and tells the
// current screen when it changes; height alone is not watched.
#include <gtest/gtest.h>

#include "shell_test_support.h"

namespace {

// The fixture starts an app and a screen at 1280 by 720, and each case changes the host's size,
// runs frames and reads the counters on both objects. The comparison happens in the app's frame
// step, so a change shows only after a frame has run. The app passes it on to the current screen
// if there is one.
class ZorvikAppResolution : public testing::Test {
protected:
    void SetUp() override {
        shell.world.GetHost().SetResolution(1280, 720, false);
        shell.Load("Start", {{"objects", {AppObject(), ScreenCanvas()}}});
        shell.Frames(2);
        app = RecordingApp::Instance();
        screen = shell.world.FindFirst<RecordingScreen>();
        ASSERT_NE(app, nullptr);
        ASSERT_NE(screen, nullptr);
    }

    ShellWorld shell;
    RecordingApp* app = nullptr;
    RecordingScreen* screen = nullptr;
};

TEST_F(ZorvikAppResolution, StartingSizeIsNoChange) { EXPECT_EQ(app->resolutionChanges, 0); }

TEST_F(ZorvikAppResolution, WidthChangeIsReportedOncePerChange) {
    shell.world.GetHost().SetResolution(720, 1280, false);
    shell.Frames(3);
    // Three frames passed but one report was made: the app remembers 720 as the width last seen,
    // so the later frames find no difference.
    EXPECT_EQ(app->resolutionChanges, 1);
    EXPECT_EQ(screen->resolutionChanges, 1);

    shell.world.GetHost().SetResolution(1280, 720, false);
    shell.Frames(1);
    EXPECT_EQ(app->resolutionChanges, 2);
    EXPECT_EQ(screen->resolutionChanges, 2);
}

TEST_F(ZorvikAppResolution, HeightOnlyChangeCallsNothing) {
    shell.world.GetHost().SetResolution(1280, 800, false);
    shell.Frames(3);
    EXPECT_EQ(app->resolutionChanges, 0);
    EXPECT_EQ(screen->resolutionChanges, 0);
}

TEST_F(ZorvikAppResolution, ChangeWithoutAScreenIsHarmless) {
    // Loading an empty scene removes the screen while the app lives on. The fixture's screen
    // pointer must not be used from here on.
    shell.Load("Empty", {{"objects", nlohmann::json::array()}});
    shell.world.GetHost().SetResolution(640, 720, false);
    shell.Frames(1);
    EXPECT_EQ(app->resolutionChanges, 1);
    EXPECT_EQ(app->CurrentInterfaceScene(), nullptr);
}

}  // namespace
