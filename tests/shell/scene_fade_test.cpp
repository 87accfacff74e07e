// Scene loading through the application object between real scene files:
// which transitions fade out and in, where the fade objects live, and what
// IsFading says along the way.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shell_test_support.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;

// Six frames at 60 frames a second.
const char* const FADE_TEMPLATE = R"({"name": "%s", "components": [
    {"type": "Image", "color": "#000000"},
    {"type": "ZorvikAnimationController"},
    {"type": "Animator", "controller": {"asset": "animations/fade.json"}, "unscaledTime": true}]})";
// The length of 0.1 seconds is tied to the lower bound of six frames in ExpectFadedLoad;
// shortening it makes that check fail.
const char* const FADE_ANIMATION = R"({"initial": "Fading", "states": {"Fading": {"length": 0.1,
    "tracks": {"alpha": [[0, 0], [0.1, 1]]}, "event": "OnAnimationFinished"}}})";

// Replaces the first "%s" only, so the template text must hold exactly one; without any, replace
// would throw std::out_of_range.
std::string Template(const char* name) {
    std::string text(FADE_TEMPLATE);
    text.replace(text.find("%s"), 2, name);
    return text;
}

class SceneFade : public testing::Test {
protected:
    // The world already exists when this body runs, but no scene is loaded yet, so it is early
    // enough to write the files here.
    SceneFade() {
        assets.Write("animations/fade.json", FADE_ANIMATION);
        assets.Write("templates/FadeIn.json", Template("FadeIn"));
        assets.Write("templates/FadeOut.json", Template("FadeOut"));
        assets.Write("templates/NoController.json", R"({"name": "NoController", "components": [{"type": "Image"}]})");
        // About and Feedback share this content and have no app object of their own, so an app
        // found there must have survived from the scene before.
        nlohmann::json screen = {{"objects", {ObjectJson("EventSystem", {{{"type", "EventSystem"}}}), ScreenCanvas()}}};
        assets.Write("scenes/About.json", screen.dump());
        assets.Write("scenes/Feedback.json", screen.dump());
    }

    /// Writes the first scene with these app fields over the fade templates, loads it and runs its first frame.
    void Start(nlohmann::json appFields = nlohmann::json::object()) {
        // The update below overwrites whole keys, so a test can swap a template or pass null to
        // unset it while the other default stays.
        nlohmann::json fields = {{"fadeInTemplate", {{"template", "FadeIn"}}},
                                 {"fadeOutTemplate", {{"template", "FadeOut"}}}};
        fields.update(appFields);
        // This scene brings its own app object each time it loads, so a return to Start also
        // checks that the running app is kept.
        nlohmann::json scene = {{"objects",
                                 {AppObject(fields), ObjectJson("ClickCorrector", {{{"type", "ClickCorrector"}}}),
                                  ObjectJson("EventSystem", {{{"type", "EventSystem"}}}), ScreenCanvas()}}};
        assets.Write("scenes/Start.json", scene.dump());
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        shell.Frames(1);
        app = RecordingApp::Instance();
        ASSERT_NE(app, nullptr);
    }

    /// The named fade object under the active scene's canvas, or an empty handle.
    engine::Handle<engine::SceneObject> Fade(const char* name) const {
        // The canvas is looked up on every call because a scene load replaces it. The result is a
        // handle, so a test can hold it and see it turn empty once the object is destroyed.
        engine::SceneObject* canvas = shell.world.FindRoot("Canvas");
        return canvas != nullptr ? canvas->FindChild(name) : nullptr;
    }

    /// Runs frames until `scene` is active and its screen has started.
    void Arrive(const std::string& scene) {
        // FramesUntil gives -1 if the scene is not active within its 600 frames, so a load that
        // never comes fails here instead of hanging.
        ASSERT_GT(shell.FramesUntil([&] { return shell.world.ActiveSceneName() == scene; }), 0) << scene;
        shell.Frames(1);
    }

    /// LoadAppScene for a listed transition: fade-out first, the load after it,
    /// and a fade-in on arrival that removes itself.
    void ExpectFadedLoad(const std::string& from, const std::string& to) {
        SCOPED_TRACE(from + " to " + to);
        // Drops names recorded by earlier loads, so the later check sees this load alone and the
        // helper can run twice in one test.
        app->beforeLoad.clear();
        ZorvikApp::LoadAppScene(to);
        ASSERT_TRUE(app->CurrentSceneTransition().has_value());
        EXPECT_EQ(app->CurrentSceneTransition()->SceneFrom(), from);
        EXPECT_EQ(app->CurrentSceneTransition()->SceneTo(), to);
        EXPECT_TRUE(Fade("FadeOut")) << "fade-out under the screen's canvas";
        EXPECT_TRUE(app->IsFading());
        EXPECT_TRUE(app->beforeLoad.empty()) << "nothing loads before the fade-out ends";
        EXPECT_FALSE(shell.world.SceneLoadPending());

        // Counting starts right after the request. At 1/60 second a frame, the 0.1 second fade-out
        // takes six frames, so a smaller count would mean that the load did not wait.
        int frames = shell.FramesUntil([&] { return shell.world.ActiveSceneName() == to; });
        EXPECT_GE(frames, 6) << "the load waited for the fade-out";
        EXPECT_THAT(app->beforeLoad, ElementsAre(to));

        // The scene is active before its screen has started; this frame runs the start, which
        // reports to the app and so brings the fade-in and ends the transition.
        shell.Frames(1);
        engine::Handle<engine::SceneObject> fadeIn = Fade("FadeIn");
        EXPECT_TRUE(fadeIn) << "fade-in under the new screen's canvas";
        EXPECT_TRUE(app->IsFading());
        EXPECT_FALSE(app->CurrentSceneTransition().has_value()) << "the screen start ends the transition";
        EXPECT_EQ(app->CurrentInterfaceScene(), shell.world.FindFirst<RecordingScreen>());

        EXPECT_GT(shell.FramesUntil([&] { return !app->IsFading(); }), 0);
        EXPECT_FALSE(fadeIn) << "the fade-in object is gone once it finished";
    }

    // Must be declared before shell, whose initializer reads assets.Path(); the reverse order of
    // destruction also keeps the directory until the world is gone.
    TempDir assets;
    ShellWorld shell{engine::World::Config{.assetDir = assets.Path()}};
    RecordingApp* app = nullptr;
};

TEST_F(SceneFade, ListedPairFadesInBothDirections) {
    Start();
    EXPECT_FALSE(Fade("FadeIn")) << "the first screen came without a transition";
    EXPECT_FALSE(app->IsFading());
    ExpectFadedLoad("Start", "About");
    ExpectFadedLoad("About", "Start");
    // Start was loaded a second time with another app object in it, yet the instance must still be
    // the first one.
    EXPECT_EQ(RecordingApp::Instance(), app);
}

TEST_F(SceneFade, UnlistedTransitionNeitherFadesOutNorIn) {
    Start();
    ZorvikApp::LoadAppScene("Feedback");
    EXPECT_FALSE(Fade("FadeOut"));
    EXPECT_FALSE(app->IsFading());
    // The hook has run inside the LoadAppScene call itself, while the scene switch is still
    // pending and needs a later frame.
    EXPECT_THAT(app->beforeLoad, ElementsAre("Feedback")) << "loaded at once";
    EXPECT_TRUE(shell.world.SceneLoadPending());
    Arrive("Feedback");
    EXPECT_FALSE(Fade("FadeIn"));
    EXPECT_FALSE(app->IsFading());
}

TEST_F(SceneFade, LeavingDuringAFadeInEndsTheFade) {
    Start();
    ZorvikApp::LoadAppScene("About");
    Arrive("About");
    ASSERT_TRUE(app->IsFading()) << "About fades in";
    // An unlisted transition leaves at once and takes the fade-in object along.
    ZorvikApp::LoadAppScene("Feedback");
    // The fade-in takes six frames and Arrive ran only one after About became active, so it is cut
    // off here. Its object leaves with About, so the app must stop reporting a fade without
    // waiting for the animation to finish.
    Arrive("Feedback");
    EXPECT_FALSE(app->IsFading());
}

// The fade's finish reaches the fader through a weak reference: the app may be
// gone by then, and the scene it asked for still loads.
TEST_F(SceneFade, AFadeOutThatOutlivesTheAppStillLoadsItsScene) {
    Start();
    ZorvikApp::LoadAppScene("About");
    ASSERT_TRUE(Fade("FadeOut"));
    shell.world.Destroy(app->Object());
    // One frame carries out the destruction while the six-frame fade-out is still running, so the
    // app is gone before the fade ends.
    shell.Frames(1);
    ASSERT_EQ(ZorvikApp::Instance(), nullptr) << "the app object is gone";
    // The object behind this pointer no longer exists, so the fixture must not keep it.
    app = nullptr;
    EXPECT_GT(shell.FramesUntil([&] { return shell.world.ActiveSceneName() == "About"; }), 0);
}

TEST_F(SceneFade, FadingAllTransitionsFadesTheFirstScreenIn) {
    Start({{"fadeAll", true}});
    engine::Handle<engine::SceneObject> fadeIn = Fade("FadeIn");
    EXPECT_TRUE(fadeIn);
    EXPECT_TRUE(app->IsFading());
    // The opening fade has to finish first, or the IsFading checks in ExpectFadedLoad could pass
    // because of it.
    EXPECT_GT(shell.FramesUntil([&] { return !app->IsFading(); }), 0);
    EXPECT_FALSE(fadeIn);
    // This is the pair that loads at once in UnlistedTransitionNeitherFadesOutNorIn; here fadeAll
    // alone makes it fade.
    ExpectFadedLoad("Start", "Feedback");
}

TEST_F(SceneFade, UnsetTemplatesSkipTheirFade) {
    // The null values replace the fixture's templates. Start to About is a listed pair, so only
    // the missing templates can explain why nothing fades.
    Start({{"fadeInTemplate", nullptr}, {"fadeOutTemplate", nullptr}});
    ZorvikApp::LoadAppScene("About");
    EXPECT_FALSE(app->IsFading());
    EXPECT_THAT(app->beforeLoad, ElementsAre("About"));
    Arrive("About");
    EXPECT_FALSE(Fade("FadeIn"));
    EXPECT_FALSE(app->IsFading());
}

TEST_F(SceneFade, TemplateWithoutControllerDoesNotStrandTheApp) {
    engine::LogCapture capture;
    Start({{"fadeOutTemplate", {{"template", "NoController"}}}, {"fadeInTemplate", {{"template", "NoController"}}}});
    ZorvikApp::LoadAppScene("About");
    EXPECT_TRUE(
        capture.Contains(engine::Log::Level::Error, "template \"NoController\" has no ZorvikAnimationController"));
    // Without a controller nothing would ever report the end of the fade, so the app must not wait
    // for one and loads in the same call.
    EXPECT_FALSE(app->IsFading());
    EXPECT_THAT(app->beforeLoad, ElementsAre("About"));
    Arrive("About");
    EXPECT_FALSE(app->IsFading());
    // The object is checked one frame later, which leaves time for its removal to take effect.
    shell.Frames(1);
    EXPECT_FALSE(Fade("NoController")) << "the useless fade object is removed";
}

TEST_F(SceneFade, WithoutAnApplicationObjectTheSceneLoadsAtOnce) {
    ASSERT_EQ(ZorvikApp::Instance(), nullptr);
    // Start() is not used, since it would create an app; LoadAppScene is static and has to work
    // without an instance.
    shell.Load("Screen", {{"objects", {ScreenCanvas()}}});
    shell.Frames(1);
    ZorvikApp::LoadAppScene("About");
    EXPECT_TRUE(shell.world.SceneLoadPending());
    shell.Frames(1);
    EXPECT_EQ(shell.world.ActiveSceneName(), "About");
}

TEST_F(SceneFade, TheFeedbackScreenAndItsBackGoThroughTheLoader) {
    Start();
    app->LoadFeedbackScene();
    ASSERT_TRUE(app->CurrentSceneTransition().has_value());
    EXPECT_EQ(app->CurrentSceneTransition()->SceneTo(), "Feedback");
    EXPECT_THAT(app->beforeLoad, ElementsAre("Feedback"));
    Arrive("Feedback");
    app->OnFeedbackClickBack();
    ASSERT_TRUE(app->CurrentSceneTransition().has_value());
    EXPECT_EQ(app->CurrentSceneTransition()->SceneFrom(), "Feedback");
    EXPECT_EQ(app->CurrentSceneTransition()->SceneTo(), "Start");
    // The list is not cleared in between, so it shows both loads in order: Feedback on the way in,
    // then the scene it was opened from.
    EXPECT_THAT(app->beforeLoad, ElementsAre("Feedback", "Start"));
}

TEST_F(SceneFade, FeedbackAndOtherAppsGoThroughTheLoader) {
    Start({{"fadeAll", true}});
    // The first screen's own fade-in must be over, or the last check would be true before the new
    // transition began.
    shell.FramesUntil([&] { return !app->IsFading(); });
    // The argument differs from the active scene, Start, which shows that the return scene is
    // taken from the argument. The test ends during the fade-out, so no Apps scene file is needed.
    app->LoadKnowOurAppsScene("About");
    EXPECT_EQ(app->SceneToReturnFromApps(), "About");
    ASSERT_TRUE(app->CurrentSceneTransition().has_value());
    EXPECT_EQ(app->CurrentSceneTransition()->SceneTo(), "Apps");
    EXPECT_TRUE(app->IsFading());
}

}  // namespace
