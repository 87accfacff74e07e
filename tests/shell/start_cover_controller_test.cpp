// The start cover: shown when the application object is created, armed by
// the first ManageStartCover so its callback runs once at the cover's next
// frame, hidden by every later call.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shell_test_support.h"

namespace {

// Supplies a cover whose image is authored disabled, so an enabled image proves that creating the
// app showed it. Open loads the app, optionally with a cover it refers to, and runs no frame,
// which leaves each test to decide when the cover's frame comes. Recorder makes a callback that
// counts its runs and keeps the cover it was given, so tests can tell arming from running.
nlohmann::json Cover(bool debug = false) {
    return ObjectJson("Cover",
                      {{{"type", "Image"}, {"enabled", false}},
                       {{"type", "StartCoverController"}, {"imageCover", {{"ref", "Cover"}}}, {"debug", debug}}});
}

class StartCover : public testing::Test {
protected:
    void Open(bool withCover = true, bool debug = false) {
        nlohmann::json appFields =
            withCover ? nlohmann::json{{"startCover", {{"ref", "Cover"}}}} : nlohmann::json::object();
        nlohmann::json objects = {AppObject(appFields)};
        if (withCover) objects.push_back(Cover(debug));
        shell.Load("Start", {{"objects", objects}});
        app = RecordingApp::Instance();
        ASSERT_NE(app, nullptr);
        if (withCover) {
            // Handles are used because tests deactivate the cover and step the world while still
            // holding it.
            coverObject = shell.world.FindRoot("Cover");
            cover = coverObject->GetComponent<StartCoverController>();
        }
    }
    ZorvikApp::StartCoverCallback Recorder() {
        return [this](StartCoverController& given) {
            ++calls;
            receivedCover = &given;
        };
    }

    ShellWorld shell;
    RecordingApp* app = nullptr;
    engine::Handle<engine::SceneObject> coverObject;
    engine::Handle<StartCoverController> cover;
    int calls = 0;
    StartCoverController* receivedCover = nullptr;
};

TEST_F(StartCover, CreationOfTheAppShowsTheCover) {
    Open();
    EXPECT_TRUE(coverObject->GetComponent<engine::Image>()->Enabled());
}

TEST_F(StartCover, FirstCallRunsTheCallbackOnceAtTheNextFrameThenLaterCallsHide) {
    Open();
    shell.Frames(1);
    app->ManageStartCover(Recorder());
    EXPECT_EQ(calls, 0) << "not during the call";
    shell.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(receivedCover, cover.Get()) << "the callback receives the cover";
    shell.Frames(3);
    EXPECT_EQ(calls, 1) << "once only";
    EXPECT_TRUE(coverObject->ActiveSelf()) << "the cover stays until somebody hides it";

    // Passes a fresh callback on purpose: the count staying at 1 shows that a later call ignores
    // its callback and only hides.
    app->ManageStartCover(Recorder());
    EXPECT_FALSE(coverObject->ActiveSelf());
    shell.Frames(2);
    EXPECT_EQ(calls, 1) << "a later call runs no callback";
}

TEST_F(StartCover, CallbackMayArmTheCoverAgain) {
    Open();
    shell.Frames(1);
    cover->InitializeCallback([&] {
        ++calls;
        // Arms the cover from inside its own running callback. If the controller emptied its
        // callback after the run instead of before, this one would be lost; kept, it takes the
        // count from 1 to 1 + 10 = 11 one frame later.
        cover->InitializeCallback([&] { calls += 10; });
    });
    shell.Frames(1);
    EXPECT_EQ(calls, 1);
    shell.Frames(1);
    EXPECT_EQ(calls, 11) << "the re-armed callback was kept";
}

TEST_F(StartCover, WithoutACoverTheCallbackNeverRuns) {
    Open(false);
    // The first call has no cover to arm, and the second call and HideStartCover have none to
    // hide; all three must simply do nothing.
    app->ManageStartCover(Recorder());
    shell.Frames(2);
    app->ManageStartCover(Recorder());
    app->HideStartCover();
    shell.Frames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(StartCover, DebugCoverLogsItsStartTime) {
    engine::LogCapture capture;
    Open(true, true);
    shell.Frames(1);
    // The cover starts in the first frame, when the clock has moved by one step of 1/60 second,
    // about 0.0167.
    EXPECT_NEAR(cover->StartTimestamp(), ShellWorld::FRAME, 1e-6);
    ASSERT_EQ(capture.Count("StartCover.Start: "), 1);
    for (const auto& entry : capture.Entries()) {
        // A match at position 0 means that the message begins with this prefix. The prefix is 18
        // characters long, so substr(18) below leaves the number, compared more loosely because
        // printing may round it.
        if (entry.message.rfind("StartCover.Start: ", 0) != 0) continue;
        EXPECT_NEAR(std::stod(entry.message.substr(18)), cover->StartTimestamp(), 1e-4);
    }
}

TEST_F(StartCover, QuietCoverLogsNothing) {
    engine::LogCapture capture;
    Open();
    shell.Frames(1);
    EXPECT_EQ(capture.Count("StartCover.Start"), 0);
}

TEST_F(StartCover, CoverWithoutImageReportsIt) {
    engine::LogCapture capture;
    // No frame is run after this load, so the error must come while the scene is being created,
    // when the app tries to show its cover.
    shell.Load("Start", {{"objects",
                          {AppObject({{"startCover", {{"ref", "Cover"}}}}),
                           ObjectJson("Cover", {{{"type", "StartCoverController"}}})}}});
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "StartCoverController: imageCover is null"));
}

}  // namespace
