// The first scene that ships runs headless through the start cover, starts
// the menu music with the game's application object, goes through the
// settings to About and back home on the back key with one application
// object, one audio manager and one click corrector.
#include <string>

#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/ui/ui_event_system.h"
#include "game/corsavo_app.h"
#include "game/corsavo_audio_manager.h"
#include "game/game_components.h"
#include "platform/platform_components.h"
#include "platform/zorvik_toast.h"
#include "screens/screens_components.h"
#include "shell/click_corrector.h"
#include "shell/shell_test_support.h"
#include "shell/zorvik_first_scene_checker.h"
#include "texts/texts_components.h"

namespace {

class ShippedStart : public testing::Test {
protected:
    void SetUp() override {
        // The level records are static in CorsavoApp and outlive each test's world, so they are
        // cleared here and again in TearDown. Otherwise one test's best times would reach the
        // next.
        CorsavoApp::ResetLevelStatisticsForTests();
        ::RegisterAudioComponents(shell.world.Registry());
        ::RegisterTextsComponents(shell.world.Registry());
        ::RegisterPlatformComponents(shell.world.Registry());
        ::RegisterScreensComponents(shell.world.Registry());
        ::RegisterGameComponents(shell.world.Registry());
        // Has to come before Start is loaded and run, because the app's first-time initialisation
        // builds the audio channels through this hand-over.
        InstallAudioHandOver();
        shell.world.AddSystem(audio);
        shell.world.GetHost().SetDpi(420);
        // Creates the scene's objects without running a frame. Each test therefore begins between
        // creation and the first frame, and can check or prepare things there.
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        app = CorsavoApp::Instance();
        ASSERT_NE(app, nullptr);
        cover = shell.world.FindFirst<StartCoverController>();
        ASSERT_NE(cover, nullptr);
    }
    // Looked up anew on each call, because every scene brings its own Canvas and a kept pointer
    // would not survive a scene change.
    engine::SceneObject* Canvas() const { return shell.world.FindRoot("Canvas"); }

    void TearDown() override {
        // audio is declared after shell and so is destroyed before it. Taking it out here keeps
        // the world from holding a system that is already gone.
        shell.world.RemoveSystem(audio);
        CorsavoApp::ResetLevelStatisticsForTests();
    }

    ShellWorld shell;
    engine::AudioSystem audio{engine::AudioSystem::Backend::Headless};
    CorsavoApp* app = nullptr;
    engine::Handle<StartCoverController> cover;
};

TEST_F(ShippedStart, StartScreenHidesTheCoverThroughItsCallback) {
    auto* image = cover->GetComponent<engine::Image>();
    EXPECT_TRUE(image->Enabled()) << "shown by the app's creation";
    EXPECT_TRUE(cover->Object().ActiveSelf());
    shell.Frames(1);
    EXPECT_TRUE(app->IsInitialized());
    EXPECT_FALSE(cover->Object().ActiveSelf()) << "the armed callback hid it at the cover's frame";
    EXPECT_NE(shell.world.FindFirst<ZorvikFirstSceneChecker>(), nullptr);
    EXPECT_EQ(shell.world.FindFirst<engine::EventSystem>()->DragThreshold(), 12);
    EXPECT_TRUE(shell.world.FindFirst<InterfaceScene>()->IsInterfaceStart());
}

TEST_F(ShippedStart, TheGamesAppReadsTheLevelRecordsInItsFirstFrame) {
    // Written after the load but before the first frame, which is when the app reads them. The
    // level index in the keys has three digits, so level 1 is 001.
    engine::PrefStore& prefs = shell.world.Prefs();
    prefs.SetInt("levelstatistics/000/besttime", 6800);
    prefs.SetInt("levelstatistics/001/besttime", 0);
    prefs.SetString("settings/tutorialseen/000", "yes");
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), CorsavoApp::NUM_LEVELS - 1) << "not before it";
    shell.Frames(1);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).GetNumStars(0), 3);
    EXPECT_FALSE(CorsavoApp::GetLevelStatistics(1).IsClear());
    // Level 0 has a best time and counts as clear, while level 1 has 0 and does not. The highest
    // playable level is therefore 1, the first one not yet cleared.
    EXPECT_EQ(CorsavoApp::GetHighestPlayableLevelIndex(), 1);
    EXPECT_TRUE(CorsavoApp::IsTutorialSeen(0));
    EXPECT_FALSE(CorsavoApp::IsTutorialSeen(1));
}

TEST_F(ShippedStart, StartsTheMenuMusicWithTheGamesAudioManager) {
    shell.Frames(2);
    auto* manager = CorsavoAudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->NumCommonAudioChannels(), 8);
    EXPECT_EQ(manager->CommonAudioChannels().size(), 8u);
    // The second argument is the frame to count in, so a start delayed to the second frame would
    // fail here.
    EXPECT_EQ(audio.CountPlays("sounds/intro_waves.ogg", 1), 1) << "asked for and started in the first frame";
    EXPECT_EQ(manager->MusicState(), ZorvikAudioManager::BackgroundMusicState::FadeIn);
}

TEST_F(ShippedStart, GoesThroughTheSettingsToAboutAndHomeWithoutFadesAndKeepsOneOfEachManager) {
    shell.Frames(1);
    // The click is sent by method name, as a button would send it, and only asks for the next
    // scene. The frames after it carry out the load and let the new screen run.
    ASSERT_TRUE(engine::CallMethod(*Canvas()->FindChild("SafeAreaPanel/Settings"), "Click"));
    shell.Frames(2);
    ASSERT_EQ(shell.world.ActiveSceneName(), "Settings");
    ASSERT_TRUE(engine::CallMethod(*Canvas()->FindChild("SafeAreaPanel/About"), "Click"));
    shell.Frames(2);
    ASSERT_EQ(shell.world.ActiveSceneName(), "About");
    EXPECT_EQ(Canvas()->FindChild("FadeIn"), nullptr);
    EXPECT_FALSE(shell.world.FindFirst<InterfaceScene>()->IsInterfaceStart());
    EXPECT_NE(Canvas()->FindChild("SafeAreaPanel/Panel/Margin/List/Content/AboutBlock"), nullptr)
        << "the blocks are listed";

    shell.PressBack();
    // Checked straight after the key press, while a fade would still be under way. Once the next
    // scene is active, a missing FadeOut would prove nothing.
    EXPECT_FALSE(app->IsFading()) << "the game lists no faded transitions";
    EXPECT_EQ(Canvas()->FindChild("FadeOut"), nullptr);
    ASSERT_GT(shell.FramesUntil([&] { return shell.world.ActiveSceneName() == "Settings"; }), 0);
    shell.Frames(1);
    // The way home takes two presses, About to Settings and Settings to Start. The frame run
    // before this one lets the Settings screen start before it gets the key.
    shell.PressBack();
    ASSERT_GT(shell.FramesUntil([&] { return shell.world.ActiveSceneName() == "Start"; }), 0);
    shell.Frames(1);

    // Four scenes have loaded since SetUp, the last of them Start again, which carries its own
    // application object. The first object has to be the one that stays, and the counts below show
    // that no duplicates remain.
    EXPECT_EQ(CorsavoApp::Instance(), app);
    EXPECT_EQ(shell.world.FindAll<ZorvikApp>().size(), 1u);
    EXPECT_EQ(shell.world.FindAll<ClickCorrector>().size(), 1u);
    EXPECT_EQ(shell.world.FindAll<ZorvikAudioManager>().size(), 1u);
    EXPECT_EQ(shell.world.FindAll<ZorvikToast>().size(), 1u);
    EXPECT_EQ(app->NumAppStarts(), 1);
    auto* newCover = shell.world.FindFirst<StartCoverController>();
    ASSERT_NE(newCover, nullptr);
    EXPECT_FALSE(newCover->GetComponent<engine::Image>()->Enabled()) << "the cover is not shown a second time";
    // The app outlives the scenes, so its current interface scene must have moved on to the new
    // Start's object.
    EXPECT_EQ(app->CurrentInterfaceScene(), shell.world.FindFirst<InterfaceScene>());
    EXPECT_TRUE(app->CurrentInterfaceScene()->IsInterfaceStart());
}

}  // namespace
