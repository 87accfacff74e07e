// The game offers English and Spanish, and the shell finds that out through
// the registration the game's set-up makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/corsavo_app_features.h"
#include "game/game_components.h"
#include "platform/platform_components.h"
#include "platform/zorvik_tools.h"
#include "shell/shell_test_support.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

// Checks the game's language list first on a bare CorsavoAppFeatures and then through a started
// app. Both lists must keep the same order, English with "en" and Spanish with "es", as the app
// later pairs them.
TEST(CorsavoAppFeatures, EnglishThenSpanish) {
    CorsavoAppFeatures features;
    EXPECT_THAT(features.GetAvailableLanguages(), ElementsAre(ZorvikLanguage::English, ZorvikLanguage::Spanish));
    EXPECT_THAT(features.GetCFBundleLocalizations(), ElementsAre("en", "es"));
}

TEST(CorsavoAppFeatures, TheGamesSetUpMakesItTheAppsFeatureSet) {
    ShellWorld shell;
    ::RegisterGameComponents(shell.world.Registry());
    InstallPlatformHandOvers();
    std::unique_ptr<AppFeatures> features = ZorvikTools::CreateSpecificAppFeatures();
    ASSERT_NE(features, nullptr);
    const AppFeatures& made = *features;
    // typeid on a reference gives the type of the object behind it, so a class derived from the
    // expected one would fail as well.
    EXPECT_EQ(typeid(made), typeid(CorsavoAppFeatures));

    // Set before the app's first frame, so that the app can pick its starting language from it.
    shell.world.GetHost().SetSystemLanguage(engine::SystemLanguage::Spanish);
    shell.Load("Start", {{"objects", {AppObject()}}});
    shell.Frames(1);
    EXPECT_THAT(ZorvikApp::GetAvailableLanguages(),
                ElementsAre(Pair("en", ZorvikLanguage::English), Pair("es", ZorvikLanguage::Spanish)));
    EXPECT_EQ(ZorvikApp::Instance()->Language(), ZorvikLanguage::Spanish);
}

}  // namespace
