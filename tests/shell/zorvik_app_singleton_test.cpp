// One application object per process: a second one, created when the first
// scene is loaded again, removes itself without a trace, and Instance goes
// with the object that really dies.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "shell/zorvik_first_scene_checker.h"
#include "shell_test_support.h"

namespace {

// Builds the start scene, an app object plus a screen, which the cases load once, twice or in a
// fresh world. When it is loaded again, the second app object removes itself during the load,
// before it can count a start or log a line, and the first stays behind Instance. The app outlives
// the scene it came from but not its world; once that is gone, Instance is null and another world
// can start its own app.
nlohmann::json FirstScene() { return {{"objects", {AppObject(), ScreenCanvas()}}}; }

TEST(ZorvikAppSingleton, FirstSceneLoadedAgainKeepsTheRunningApp) {
    ShellWorld shell;
    shell.Load("Start", FirstScene());
    shell.Frames(1);
    RecordingApp* app = RecordingApp::Instance();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->NumAppStarts(), 1);

    // Opened after the first start, so only what the repeated load and its frames log is recorded.
    engine::LogCapture capture;
    shell.Load("Start", FirstScene());
    EXPECT_EQ(shell.world.FindAll<ZorvikApp>().size(), 1u) << "the newcomer is gone at once";
    EXPECT_EQ(shell.world.FindAll<ZorvikFirstSceneChecker>().size(), 1u) << "its whole object goes";
    shell.Frames(2);

    EXPECT_EQ(RecordingApp::Instance(), app);
    EXPECT_EQ(app->NumAppStarts(), 1);
    EXPECT_EQ(shell.world.Prefs().GetInt("misc/numappstarts"), 1);
    EXPECT_EQ(app->DebugLogLines().size(), 1u);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
    EXPECT_EQ(app->CurrentInterfaceScene(), shell.world.FindFirst<RecordingScreen>())
        << "the new screen reported to the running app";
}

TEST(ZorvikAppSingleton, SurvivesSceneLoads) {
    ShellWorld shell;
    shell.Load("Start", FirstScene());
    shell.Frames(1);
    RecordingApp* app = RecordingApp::Instance();
    // Has no app object of its own, so an app found afterwards can only be the one carried over.
    shell.Load("Other", {{"objects", {ScreenCanvas()}}});
    shell.Frames(1);
    EXPECT_EQ(RecordingApp::Instance(), app);
    EXPECT_TRUE(app->IsAlive());
}

TEST(ZorvikAppSingleton, InstanceIsEmptyOnceTheWorldIsGone) {
    {
        ShellWorld shell;
        shell.Load("Start", FirstScene());
        ASSERT_NE(ZorvikApp::Instance(), nullptr);
    }
    EXPECT_EQ(ZorvikApp::Instance(), nullptr);
    // A second world in the same process stands for a new process, which works because the static
    // Instance was cleared with the first.
    ShellWorld next;
    next.Load("Start", FirstScene());
    next.Frames(1);
    ASSERT_NE(RecordingApp::Instance(), nullptr);
    EXPECT_TRUE(RecordingApp::Instance()->IsInitialized()) << "a new process initialises again";
}

}  // namespace
