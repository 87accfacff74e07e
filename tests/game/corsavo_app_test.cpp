// The game's application object: how game code finds it, the game's answers
// to the shell, its texts through the catalogue, and a second copy of the
// first scene leaving the running object and its records alone.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/pref_store.h"
#include "game/corsavo_app.h"
#include "game/game_test_support.h"
#include "shell/shell_test_app.h"
#include "texts/text_provider.h"

namespace {

// Runs the game's application object in a small world and checks what the shell gets from it.
// StartApp gives the running object, which the shell reaches through ZorvikApp::Instance and game
// code through CorsavoApp::Instance. Texts are asked for both directly and through TextProvider,
// and level records are kept in memory beside the preference store.
class CorsavoAppTest : public testing::Test {
protected:
    GameWorld game;
};

TEST_F(CorsavoAppTest, InstanceIsTheApplicationObjectOnlyWhenItIsTheGames) {
    EXPECT_EQ(CorsavoApp::Instance(), nullptr) << "no application object yet";
    game.shell.Load("Start", {{"objects", {ObjectJson("App", {{{"type", "ShellTestApp"}}})}}});
    ASSERT_NE(ZorvikApp::Instance(), nullptr);
    EXPECT_EQ(CorsavoApp::Instance(), nullptr) << "another app's object";
}

TEST_F(CorsavoAppTest, AnswersTheShellForTheGame) {
    CorsavoApp& app = game.StartApp();
    EXPECT_EQ(ZorvikApp::Instance(), &app);

    // The "old" values show that the call really empties its output arguments and does not just
    // leave them alone.
    std::string shareText = "old";
    std::string appName = "old";
    app.GetShareInfo("result", shareText, appName);
    EXPECT_EQ(shareText, "");
    EXPECT_EQ(appName, "");
    std::string description = "old";
    app.GetFeedbackInfo(description);
    EXPECT_EQ(description, "");

    EXPECT_EQ(app.GetSceneToReturnFromAbout(), "Settings");
    EXPECT_EQ(app.GetAppUrlPart(), "corsavo");
    // The check covers the ending, so the front part of the address may change without breaking
    // the test.
    EXPECT_TRUE(app.GetPrivacyPolicyUrl().ends_with("/app/corsavo#privacy")) << app.GetPrivacyPolicyUrl();
    EXPECT_EQ(app.GetCurrentPrivacyPolicyVersion(), 1);
    EXPECT_TRUE(app.HasBackgroundMusic());
    EXPECT_EQ(app.GetAppColor(), "31ACD6");
    EXPECT_FALSE(app.GetAndroidPackageName().empty());
    // Built from the package name the app reports, so the two cannot drift apart.
    EXPECT_TRUE(app.GetAppRateLink().ends_with("/store/apps/details?id=" + app.GetAndroidPackageName()));
    EXPECT_TRUE(app.GetFadeSceneTransitions().empty()) << "the game's scene changes do not fade";
    EXPECT_FALSE(app.HasAmbientSounds());
    EXPECT_FALSE(app.AllowExternalGallery());
    EXPECT_FALSE(app.ShouldMakeVideoSimulations());
}

TEST_F(CorsavoAppTest, TheAboutListIsTheShellsWithTheLuckiestGuyBlockAndItsOwnCopyright) {
    CorsavoApp& app = game.StartApp();
    const std::vector<AboutBlock> blocks = app.GetAppAboutBlocks();
    // No thanks and the debug log off: copyright, help, "uses", three fonts, warranty, conflict.
    ASSERT_EQ(blocks.size(), 8u);
    EXPECT_TRUE(blocks[0].Text.starts_with("Corsavo ")) << blocks[0].Text;
    EXPECT_EQ(blocks[5].Text, "· Luckiest Guy font - <color=aqua>(view details)</color>");
    EXPECT_EQ(blocks[5].Url, "");
    const std::string& licence = blocks[5].DetailsText;
    EXPECT_NE(licence.find("END OF TERMS AND CONDITIONS"), std::string::npos);
    // The line breaks belong to the search, so the notice must stand as a paragraph of its own.
    EXPECT_NE(
        licence.find("\n\nCopyright (c) 2010 by Brian J. Bonislawsky DBA Astigmatic (AOETI). All rights reserved.\n\n"),
        std::string::npos);
    EXPECT_EQ(licence.find("[yyyy]"), std::string::npos) << "the placeholder of the licence's appendix";
    EXPECT_EQ(blocks[7].Text, "") << "the English conflict sentence is empty";
}

TEST_F(CorsavoAppTest, GivesTheCatalogueTheGamesOwnTextsInEnglishOrSpanish) {
    // The shell's stand-in hook must play no part in the game's own app.
    ShellTestApp::AppTextSource = [](const std::string&) { return std::string("stand-in"); };
    struct Restore {
        ~Restore() { ShellTestApp::AppTextSource = nullptr; }
    } restore;

    CorsavoApp& app = game.StartApp();
    app.SetLanguage(ZorvikLanguage::Spanish);
    EXPECT_EQ(app.GetAppText("Win"), "¡Nivel superado!");
    EXPECT_EQ(TextProvider::GetText("Win"), "¡Nivel superado!");
    // The language change takes effect on the next lookup, with no reload in between.
    app.SetLanguage(ZorvikLanguage::French);
    EXPECT_EQ(TextProvider::GetText("Win"), "Stage clear!");
    EXPECT_EQ(TextProvider::GetText("AppName"), "Corsavo");
    EXPECT_EQ(app.GetAppText("NoSuchText"), "");
}

TEST_F(CorsavoAppTest, LoadingTheFirstSceneAgainKeepsTheRunningObjectAndItsRecordsInMemory) {
    CorsavoApp& app = game.StartApp();
    int stars = 0;
    // Puts a best time of 8000 ms for level 0 into the records in memory.
    CorsavoApp::UpdateLevelStatistics(0, std::make_shared<LevelTime>(8000), stars);
    // The store is changed behind the records' back: the records in memory stay the truth.
    game.Prefs().SetInt("levelstatistics/001/besttime", 9000);

    // Loads a scene with a second CorsavoApp while the first is running; two frames give the extra
    // copy time to go away.
    game.shell.Load("Start", {{"objects", {ObjectJson("App", {{{"type", "CorsavoApp"}}})}}});
    game.shell.Frames(2);
    EXPECT_EQ(CorsavoApp::Instance(), &app);
    EXPECT_EQ(game.shell.world.FindAll<CorsavoApp>().size(), 1u);
    // A repeated load of the first scene does not count as another start of the app.
    EXPECT_EQ(app.NumAppStarts(), 1);
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime()->AsMilliseconds(), 8000);
    // The 9000 written to the store must not surface, as it would if the second copy had read the
    // records.
    EXPECT_FALSE(CorsavoApp::GetLevelStatistics(1).IsClear()) << "the records are not read again";
}

}  // namespace
