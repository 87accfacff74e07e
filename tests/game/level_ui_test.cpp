// The level's overlays on the shipped level UI: the top bar's level text and
// step buttons, the win overlay's stars and times, and the pause overlay's
// sound switch.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/ui/ui_text.h"
#include "game/level_time.h"
#include "level_test_support.h"
#include "shell/zorvik_app.h"

namespace {

// Checks what the level's UI shows by entering a level scene and reading widgets by path below its
// safe area. SetUp starts the app first; a test then sets progress and tutorial flags before it
// enters the level, because the level's opening state and step buttons depend on them. From there
// the tests call the UI controller directly or play the level, and read texts and active flags
// afterwards.
class LevelUi : public testing::Test {
protected:
    void SetUp() override { level.StartApp(); }

    // Needs a level scene to be loaded, as LevelUI is a root object of that scene. The lookup is
    // done anew on each call, so no pointer is kept across a scene change.
    engine::SceneObject* Widget(const std::string& path) {
        return level.World().FindRoot("LevelUI")->FindChild("SafeAreaPanel/" + path);
    }
    std::string TextOf(const std::string& path) { return Widget(path)->GetComponent<engine::Text>()->GetText(); }
    // Reads the widget's own flag and ignores its parents, so a child of a hidden overlay can
    // still count as shown. Ask about the overlay itself to learn whether it is open.
    bool Shown(const std::string& path) { return Widget(path)->ActiveSelf(); }
    /// A shipped level file loaded under another scene name, as if it were that level.
    void EnterAs(const std::string& file, const std::string& name) {
        // The file is parsed here and handed over under the new name, which is how the level
        // number can differ from the file's own.
        std::ifstream in(std::string(CORSAVO_ASSET_DIR) + "/scenes/" + file + ".json");
        std::stringstream text;
        text << in.rdbuf();
        level.shell.Load(name, nlohmann::json::parse(text.str()));
        level.Frames(1);
    }
    // Gives levels 0 to count - 1 a clear of 5 s, which makes level index `count` the highest
    // playable one.
    void ClearLevels(int count) {
        for (int i = 0; i < count; ++i) {
            int stars = 0;
            CorsavoApp::UpdateLevelStatistics(i, std::make_shared<LevelTime>(5000), stars);
        }
    }

    LevelWorld level;
};

TEST_F(LevelUi, TheTopBarOfTheFirstLevelHasNoStepButtonsOnAFreshInstall) {
    CorsavoApp::SetTutorialSeen(0, true);
    level.EnterLevel("Level000");
    EXPECT_EQ(TextOf("TopBar/LevelPlate/LevelText"), "1/24");
    EXPECT_FALSE(Shown("TopBar/LevelDown")) << "first level";
    EXPECT_FALSE(Shown("TopBar/LevelUp")) << "the next level is locked";
    EXPECT_FALSE(Shown("TopBar/Pause")) << "until the camera's first glide ends";
    // RunUntil gives -1 when the limit passes and 0 when the state already holds, so a result
    // above 0 also proves that the level was not yet in Playing.
    ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    EXPECT_TRUE(Shown("TopBar/Pause"));
}

// With levels 0 to 2 cleared, index 3 is playable. Level001 therefore has an unlocked neighbour on
// both sides, while the step up from Level003 would lead to the locked index 4.
TEST_F(LevelUi, AnUnlockedNextLevelGetsItsButtonAndTheLastUnlockedOneDoesNot) {
    ClearLevels(3);
    CorsavoApp::SetTutorialSeen(1, true);
    level.EnterLevel("Level001");
    EXPECT_EQ(TextOf("TopBar/LevelPlate/LevelText"), "2/24");
    EXPECT_TRUE(Shown("TopBar/LevelDown"));
    EXPECT_TRUE(Shown("TopBar/LevelUp"));
    level.EnterLevel("Level003");
    EXPECT_EQ(TextOf("TopBar/LevelPlate/LevelText"), "4/24");
    EXPECT_TRUE(Shown("TopBar/LevelDown"));
    EXPECT_FALSE(Shown("TopBar/LevelUp")) << "index 3 is the highest playable";
}

// The sandbox has no number of its own, yet its index reads 0, the same as the first level. The
// index alone therefore cannot tell the two apart.
TEST_F(LevelUi, TheSandboxShowsDashesAndNoStepButtons) {
    level.EnterLevel("Sandbox");
    EXPECT_EQ(TextOf("TopBar/LevelPlate/LevelText"), "-----");
    EXPECT_FALSE(Shown("TopBar/LevelDown"));
    EXPECT_FALSE(Shown("TopBar/LevelUp"));
    EXPECT_EQ(level.Controller()->CurrentLevelIndex(), 0);
}

// The overlay adds a second before the fraction is cut off: 12345 ms becomes 13345 and shows as
// 13''.
TEST_F(LevelUi, AFirstClearShowsTheSameTimeTwiceAndTheStarLimitsASecondHigher) {
    CorsavoApp::SetTutorialSeen(0, true);
    level.EnterLevel("Level000");
    LevelTime run(12345);
    // The second argument is the best time. Passing the run itself stands for a first clear, where
    // both rows agree.
    level.Ui()->ShowOverlayWin(run, &run, 2);
    EXPECT_TRUE(Shown("OverlayWin"));
    EXPECT_EQ(TextOf("OverlayWin/Panel/RowCurrent/TextCurrentTime"), "13''");
    EXPECT_EQ(TextOf("OverlayWin/Panel/RowBest/TextBestTime"), "13''");
    EXPECT_EQ(TextOf("OverlayWin/Panel/Row3Stars/TextTime3Stars"), "7''") << "level 1: 6 s, shown as 7";
    EXPECT_EQ(TextOf("OverlayWin/Panel/Row2Stars/TextTime2Stars"), "9''");
    for (int k = 0; k < 3; ++k) {
        std::string star = "OverlayWin/Panel/Star" + std::to_string(k);
        EXPECT_EQ(Shown(star + "/On"), k < 2) << star;
        EXPECT_EQ(Shown(star + "/Off"), k >= 2) << star;
    }
    EXPECT_TRUE(Shown("OverlayWin/Panel/PlayNext"));
    // A null best time is allowed and shows as dashes. The overlay is still open from the first
    // call, so this also checks that a second call replaces the old text.
    level.Ui()->ShowOverlayWin(run, nullptr, 1);
    EXPECT_EQ(TextOf("OverlayWin/Panel/RowBest/TextBestTime"), "--");
}

TEST_F(LevelUi, TheLastLevelHasNoPlayNextButton) {
    // Level number and last-level rule follow the scene name: Level023 is index 23, shown as 24,
    // although the content is the first level's.
    EnterAs("Level000", "Level023");
    ASSERT_NE(level.Ui(), nullptr);
    EXPECT_EQ(TextOf("TopBar/LevelPlate/LevelText"), "24/24");
    LevelTime run(30000);
    level.Ui()->ShowOverlayWin(run, &run, 3);
    EXPECT_FALSE(Shown("OverlayWin/Panel/PlayNext"));
}

TEST_F(LevelUi, TheWinOverlayShowsTheRunsResultAfterAClear) {
    CorsavoApp::SetTutorialSeen(0, true);
    level.EnterLevel("Level000");
    // An empty tap list lets the boat run untouched, which is enough to clear this level.
    ASSERT_EQ(level.PlayWithTaps({}), GameState::LevelClear);
    EXPECT_TRUE(Shown("OverlayWin"));
    EXPECT_FALSE(Shown("TopBar/Pause") && Shown("OverlayPaused"));
    // Builds the expected text by the overlay's own rule, one second added before cutting.
    // Statistics start out reset, so this run is also the best one and both rows must match.
    std::string shown = LevelTime(level.Controller()->GetCurrentLevelTime()->AsMilliseconds() + 1000).AsString();
    EXPECT_EQ(TextOf("OverlayWin/Panel/RowCurrent/TextCurrentTime"), shown);
    EXPECT_EQ(TextOf("OverlayWin/Panel/RowBest/TextBestTime"), shown);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Shown("OverlayWin/Panel/Star" + std::to_string(k) + "/On"));
}

// No frame runs between the controller calls and the checks, so each call must update state, icons
// and the stored setting before it returns.
TEST_F(LevelUi, TheSoundSwitchOnThePauseOverlaySwapsItsIconsAtOnce) {
    CorsavoApp::SetTutorialSeen(0, true);
    level.EnterLevel("Level000");
    ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    level.Ui()->OnPause();
    EXPECT_TRUE(Shown("OverlayPaused"));
    EXPECT_FALSE(Shown("TopBar"));
    EXPECT_TRUE(Shown("OverlayPaused/Panel/Sound/SoundOn"));
    EXPECT_FALSE(Shown("OverlayPaused/Panel/Sound/SoundOff"));
    level.Ui()->OnOverlaySound();
    EXPECT_FALSE(ZorvikApp::Instance()->SoundEnabled());
    EXPECT_EQ(level.Prefs().GetString("settings/sound", ""), "no");
    EXPECT_FALSE(Shown("OverlayPaused/Panel/Sound/SoundOn"));
    EXPECT_TRUE(Shown("OverlayPaused/Panel/Sound/SoundOff"));
    level.Ui()->OnOverlayResume();
    EXPECT_EQ(level.State(), GameState::Playing);
    EXPECT_FALSE(Shown("OverlayPaused"));
    EXPECT_TRUE(Shown("TopBar"));
}

// The tutorial is left unmarked on purpose: this level then opens in the Tutorial state, with the
// top bar hidden until the panel is finished.
TEST_F(LevelUi, TheTutorialPanelShowsItsKindsPictureAndText) {
    level.EnterLevel("Level001");
    level.Frames(1);
    ASSERT_EQ(level.State(), GameState::Tutorial);
    EXPECT_TRUE(Shown("OverlayTutorial"));
    EXPECT_FALSE(Shown("TopBar"));
    EXPECT_TRUE(Shown("OverlayTutorial/TutorialPanel/FixedCannon"));
    EXPECT_FALSE(Shown("OverlayTutorial/TutorialPanel/RedCross"));
    EXPECT_EQ(TextOf("OverlayTutorial/TutorialPanel/Description"),
              "Pirates have placed cannons to stop you.\n\nAvoid their shots at all cost!");
    level.Ui()->OnOverlayFinishTutorial();
    EXPECT_FALSE(Shown("OverlayTutorial"));
    EXPECT_TRUE(Shown("TopBar"));
}

TEST_F(LevelUi, StepButtonsAndRestartLoadTheirLevels) {
    ClearLevels(2);
    CorsavoApp::SetTutorialSeen(1, true);
    level.EnterLevel("Level001");
    // Level index 2 is unlocked by the two clears. The load waits for the end of a frame, so the
    // old level is still there on the next line and reports Restart.
    level.Ui()->OnLevelNext();
    EXPECT_EQ(level.State(), GameState::Restart);
    level.Frames(2);  // the load, then the level's first frame
    EXPECT_EQ(level.World().ActiveSceneName(), "Level002");
    level.Ui()->OnLevelPrevious();
    level.Frames(2);  // the load, then the level's first frame
    EXPECT_EQ(level.World().ActiveSceneName(), "Level001");
    level.Ui()->OnOverlayRestart();
    level.Frames(2);  // the load, then the level's first frame
    EXPECT_EQ(level.World().ActiveSceneName(), "Level001");
    level.Ui()->OnOverlayHome();
    level.Frames(2);  // the load, then the level's first frame
    EXPECT_EQ(level.World().ActiveSceneName(), "Start");
}

}  // namespace
