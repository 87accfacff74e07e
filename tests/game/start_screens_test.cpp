// The shipped start and settings screens, headless in one process: which level
// the start screen opens on and what it shows while stepping, the play and
// settings buttons, the menu music, and the back key on both screens with and
// without a pop-up; the settings screen's switch, its language rows and how it
// is left.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/ui/ui_toggle.h"
#include "game/corsavo_audio_manager.h"
#include "game/interface_settings.h"
#include "game/interface_start.h"
#include "level_test_support.h"
#include "platform/platform_components.h"
#include "shell/pop_up_controller.h"
#include "texts/language_group_controller.h"

namespace {

// Drives the start and settings screens through their own buttons and the back key, and reads the
// result from widgets, stored settings, the audio trace and the active scene. Open() stores best
// times and then starts the app; a test that needs another stored setting writes it before that
// call. Click() presses a button and runs enough frames for a scene change to finish. The sound
// switch is applied when the settings screen is left, while a language row acts at once. Widget
// paths are relative to this panel below the canvas.
constexpr const char* PANEL = "SafeAreaPanel";

class StartScreens : public testing::Test {
protected:
    /// `records` are best times in milliseconds of levels 0, 1, ..., stored before the first start.
    void Open(std::vector<int32_t> records = {}) {
        for (size_t i = 0; i < records.size(); ++i) {
            // The key is built in two steps, from level index to statistics key to best-time key,
            // so the records land where the app looks for them.
            level.Prefs().SetInt(CorsavoApp::GetBestTimeKey(CorsavoApp::GetLevelStatisticsKey(static_cast<int>(i))),
                                 records[i]);
        }
        InstallPlatformHandOvers();  // the game's own languages, as in a run
        level.StartApp();
        level.Frames(1);
        ASSERT_NE(Start(), nullptr);
    }
    InterfaceStart* Start() { return level.World().FindFirst<InterfaceStart>(); }
    InterfaceSettings* Settings() { return level.World().FindFirst<InterfaceSettings>(); }
    // Looks the canvas up on each call because a scene change replaces it. Returns null when there
    // is no canvas.
    engine::SceneObject* Ui(const std::string& path) {
        engine::SceneObject* canvas = level.World().FindRoot("Canvas");
        return canvas == nullptr ? nullptr : canvas->FindChild(std::string(PANEL) + "/" + path);
    }
    // Counts hidden parents too, so a widget inside a hidden panel is not shown. A widget that
    // does not exist also gives false.
    bool Shown(const std::string& path) {
        engine::SceneObject* o = Ui(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    std::string Counter() { return Ui("LevelPanel/LevelText")->GetComponent<engine::Text>()->GetText(); }
    /// Lit stars, checking that every star is either lit or unlit and never both.
    int LitStars() {
        int lit = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string star = "LevelPanel/Stars/Star" + std::to_string(i);
            // Comparing the two flags for inequality fails both when the star shows neither
            // picture and when it shows both.
            EXPECT_NE(Shown(star + "/On"), Shown(star + "/Off")) << star;
            lit += Shown(star + "/On") ? 1 : 0;
        }
        return lit;
    }
    /// Clicks the button at `path`, then runs the frame that applies a scene load.
    void Click(const std::string& path) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(Shown(path)) << path << " is hidden";
        ASSERT_TRUE(engine::CallMethod(*Ui(path), "Click")) << path;
        // A load is applied at the end of the first frame, and the second is the new scene's own
        // first frame. Widgets fetched before the click may be gone by now.
        level.Frames(2);
    }
    void GoToSettings() {
        Click("Settings");
        ASSERT_EQ(level.World().ActiveSceneName(), "Settings");
        ASSERT_NE(Settings(), nullptr);
    }
    // Valid on the settings screen alone, and the pointer lasts no longer than that scene.
    engine::Toggle* SoundSwitch() { return Ui("Panel/Sound")->GetComponent<engine::Toggle>(); }
    /// A pop-up shown on the current screen; it is destroyed when it closes.
    void ShowPopUp() {
        engine::SceneObject& object = level.World().CreateObject("PopUp", Ui(""));
        object.AddComponent<PopUpController>().ShowPopUp();
    }

    LevelWorld level;
};

// The first level is both the lowest and the highest playable one, so neither step button has
// anywhere to go.
TEST_F(StartScreens, AFreshInstallShowsTheFirstLevelAloneWithThreeUnlitStars) {
    Open();
    EXPECT_EQ(Counter(), "1 / 24");
    EXPECT_FALSE(Shown("LevelDown"));
    EXPECT_FALSE(Shown("LevelUp"));
    EXPECT_EQ(LitStars(), 0);
    EXPECT_TRUE(Start()->IsInterfaceStart());
    EXPECT_EQ(CorsavoApp::Instance()->CurrentInterfaceScene(), Start());
    EXPECT_FALSE(level.World().FindRoot("Canvas")->FindChild("StartCover")->ActiveSelf()) << "the cover was hidden";
}

TEST_F(StartScreens, OpensOnTheFirstLevelNotClearedAndStepsDownThroughTheStarsOfEach) {
    // Three stars for a second; one for ten minutes.
    Open({600000, 1000});
    // Two records clear indices 0 and 1, which leaves 2 as the first level not cleared. It has no
    // time yet, hence no stars, and nothing above it is unlocked.
    EXPECT_EQ(Start()->HighestPlayableLevelIndex(), 2);
    EXPECT_EQ(Counter(), "3 / 24");
    EXPECT_TRUE(Shown("LevelDown"));
    EXPECT_FALSE(Shown("LevelUp"));
    EXPECT_EQ(LitStars(), 0);

    Click("LevelDown");
    EXPECT_EQ(Counter(), "2 / 24");
    EXPECT_TRUE(Shown("LevelDown"));
    EXPECT_TRUE(Shown("LevelUp"));
    EXPECT_EQ(LitStars(), 3);

    Click("LevelDown");
    EXPECT_EQ(Counter(), "1 / 24");
    EXPECT_FALSE(Shown("LevelDown"));
    EXPECT_EQ(LitStars(), 1);

    // Click insists on a visible button, so these two steps also prove that LevelUp is offered at
    // indices 0 and 1.
    Click("LevelUp");
    Click("LevelUp");
    EXPECT_EQ(Start()->SelectedLevelIndex(), 2);
    EXPECT_FALSE(Shown("LevelUp"));
}

// A stored 0 counts as no record. Level index 1 therefore stays the first one not cleared, and the
// screen opens there without stars.
TEST_F(StartScreens, ARecordOfNoTimeIsNotAClear) {
    Open({1000, 0});
    EXPECT_EQ(Counter(), "2 / 24");
    EXPECT_EQ(LitStars(), 0);
}

// Two clears make 0 to 2 playable. An index of -3 is held at 0, and 23 is held at 2 even though
// the game has such a level, because it is still locked.
TEST_F(StartScreens, SelectLevelHoldsAnIndexOutsideThePlayableOnesAtTheNearerEnd) {
    Open({1000, 1000});
    engine::LogCapture log;
    Start()->SelectLevel(-3);
    EXPECT_EQ(Counter(), "1 / 24");
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "level index -3 is outside 0..2"));
    Start()->SelectLevel(23);
    EXPECT_EQ(Start()->SelectedLevelIndex(), 2);
    Start()->SelectLevel(1);
    EXPECT_EQ(Counter(), "2 / 24");
    EXPECT_EQ(LitStars(), 3);
}

TEST_F(StartScreens, ThePlayButtonStartsTheShownLevelAndItsHomeButtonComesBackToTheHighest) {
    Open({1000});
    Click("LevelDown");
    Click("Play");
    EXPECT_EQ(level.World().ActiveSceneName(), "Level000");
    level.World().LoadScene("Start");  // what the level's home button does
    level.Frames(2);
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(Counter(), "2 / 24") << "the selection is not remembered";
    // The start scene has now been loaded twice. App and audio manager outlive a scene change, so
    // the second load must not leave another copy of either.
    EXPECT_EQ(level.World().FindAll<ZorvikApp>().size(), 1u);
    EXPECT_EQ(level.World().FindAll<ZorvikAudioManager>().size(), 1u);
}

TEST_F(StartScreens, TheMenuMusicStartsOnlyWithSoundOn) {
    Open();
    EXPECT_EQ(level.Plays("intro_waves"), 1);
    EXPECT_EQ(CorsavoAudioManager::Instance()->MusicState(), ZorvikAudioManager::BackgroundMusicState::FadeIn);
}

TEST_F(StartScreens, NoMusicWithSoundStoredOff) {
    // Has to be stored before Open, since the start screen decides about its music during its
    // first frames.
    level.Prefs().SetString("settings/sound", "no");
    Open();
    EXPECT_EQ(level.Plays("intro_waves"), 0);
}

// One press serves one receiver: the first closes the pop-up and must not reach the screen, the
// second finds no pop-up and asks the host to quit.
TEST_F(StartScreens, TheBackKeyQuitsFromTheStartScreenUnlessAPopUpTakesIt) {
    Open();
    ShowPopUp();
    level.PressBack();
    EXPECT_FALSE(level.World().GetHost().QuitRequested()) << "the key closed the pop-up only";
    EXPECT_FALSE(Start()->IsPopUpVisible());
    level.PressBack();
    EXPECT_TRUE(level.World().GetHost().QuitRequested());
}

TEST_F(StartScreens, TheSettingsFadeTheMusicOutAndShowTheSettingsAsTheyAre) {
    Open();
    // Lets the fade-in run for a while, so that the next checks show it being turned round midway
    // and not a fade-out from silence.
    level.Frames(10);
    ASSERT_EQ(CorsavoAudioManager::Instance()->MusicState(), ZorvikAudioManager::BackgroundMusicState::FadeIn);
    GoToSettings();
    EXPECT_EQ(CorsavoAudioManager::Instance()->MusicState(), ZorvikAudioManager::BackgroundMusicState::FadeOut);
    EXPECT_TRUE(SoundSwitch()->IsOn());
    EXPECT_EQ(CorsavoApp::Instance()->CurrentInterfaceScene(), Settings());

    auto* group = level.World().FindFirst<LanguageGroupController>();
    ASSERT_EQ(group->ToggleControllers().size(), 2u);
    EXPECT_EQ(group->ToggleControllers()[0]->Language(), ZorvikLanguage::English);
    EXPECT_TRUE(group->ToggleControllers()[0]->GetToggle()->IsOn());
    EXPECT_EQ(group->ToggleControllers()[1]->Language(), ZorvikLanguage::Spanish);
    EXPECT_TRUE(group->ToggleControllers()[1]->IsEnabled());
}

TEST_F(StartScreens, FlippingTheSwitchChangesNothingUntilTheScreenIsLeft) {
    Open();
    GoToSettings();
    SoundSwitch()->SetIsOn(false);
    level.Frames(1);
    EXPECT_TRUE(CorsavoApp::Instance()->SoundEnabled());
    // The default "absent" tells a setting that was never written from one stored as "yes" or
    // "no".
    EXPECT_EQ(level.Prefs().GetString("settings/sound", "absent"), "absent");

    Click("Back");
    EXPECT_EQ(level.World().ActiveSceneName(), "Start");
    EXPECT_EQ(level.Prefs().GetString("settings/sound"), "no");
    EXPECT_FALSE(CorsavoApp::Instance()->SoundEnabled());
    // The trace covers the whole test, so a count still at 1 means that the return to the start
    // screen began no music.
    EXPECT_EQ(level.Plays("intro_waves"), 1) << "only the first visit's";
}

// The switch is already flipped when the pop-up takes the first press, so sound must still be
// enabled afterwards. The second press applies the switch and leaves.
TEST_F(StartScreens, TheBackKeyOnTheSettingsAppliesThemAndReturnsUnlessAPopUpTakesIt) {
    Open();
    GoToSettings();
    SoundSwitch()->SetIsOn(false);
    ShowPopUp();
    level.PressBack();
    EXPECT_EQ(level.World().ActiveSceneName(), "Settings") << "the key closed the pop-up only";
    EXPECT_TRUE(CorsavoApp::Instance()->SoundEnabled());

    level.PressBack();
    level.Frames(1);
    EXPECT_EQ(level.World().ActiveSceneName(), "Start");
    EXPECT_EQ(level.Prefs().GetString("settings/sound"), "no");
    EXPECT_EQ(level.Plays("intro_waves"), 1) << "no music with the sound switched off";
}

TEST_F(StartScreens, LeavingForAboutAppliesTheSettingsAndRetiresTheLanguageRows) {
    level.Prefs().SetString("settings/sound", "no");
    Open();
    GoToSettings();
    EXPECT_FALSE(SoundSwitch()->IsOn());
    SoundSwitch()->SetIsOn(true);
    auto* group = level.World().FindFirst<LanguageGroupController>();
    // Calls the button directly because Click would run two frames, and the language rows have to
    // be checked while the old scene still exists. `group` must not be used after those frames.
    ASSERT_TRUE(engine::CallMethod(*Ui("About"), "Click"));
    EXPECT_FALSE(group->ToggleControllers()[1]->IsEnabled()) << "retired before the scene goes";
    level.Frames(2);
    EXPECT_EQ(level.World().ActiveSceneName(), "About");
    EXPECT_EQ(level.Prefs().GetString("settings/sound"), "yes");

    // Back from About leads to the settings screen, not to the start screen.
    level.PressBack();
    level.Frames(1);
    EXPECT_EQ(level.World().ActiveSceneName(), "Settings");
}

TEST_F(StartScreens, ASpanishRowShowsEveryLabelInSpanishAtOnce) {
    Open();
    GoToSettings();
    auto* group = level.World().FindFirst<LanguageGroupController>();
    // Pressing the label has to work like pressing the toggle: the language changes without
    // leaving the screen, and the English row switches off.
    group->ToggleControllers()[1]->OnClickLabel();
    level.Frames(1);
    EXPECT_EQ(CorsavoApp::Instance()->Language(), ZorvikLanguage::Spanish);
    for (auto [path, text] : {std::pair{"Title", "Configuración"},
                              {"Panel/Sound/Label", "Sonido"},
                              {"Panel/LanguageHeading", "Idioma"},
                              {"About/Label", "Acerca de"}}) {
        EXPECT_EQ(Ui(path)->GetComponent<engine::Text>()->GetText(), text) << path;
    }
    EXPECT_FALSE(group->ToggleControllers()[0]->GetToggle()->IsOn());
}

}  // namespace
