// The game's own texts: English and Spanish only, below the general catalogue,
// reached through the application object as a running game reaches them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "game/app_text_provider.h"
#include "shell/shell_components.h"
#include "shell/shell_test_app.h"
#include "texts/text_provider.h"

namespace {

using Language = ZorvikLanguage;

/// A started stand-in app whose GetAppText answers from the game's texts, as at start-up.
class GameTextsTest : public testing::Test {
protected:
    // The text source is set before the scene loads, so the app can answer with game texts from
    // its first frame. Registration also comes first, because the scene names its component by the
    // type string "ShellTestApp". The single step gives the app object its first frame.
    GameTextsTest() {
        ShellTestApp::AppTextSource = &AppTextProvider::GetAppSpecificText;
        engine::RegisterEngineComponents(world.Registry());
        RegisterShellComponents(world.Registry());
        auto error = world.LoadSceneFromJson(
            "Start", {{"objects", {{{"name", "App"}, {"components", {{{"type", "ShellTestApp"}}}}}}}},
            "scenes/Start.json");
        EXPECT_FALSE(error) << *error;
        world.Step(1.0 / 60);
    }
    // The hook is static and outlives the fixture. Left set, it would feed the game's texts to
    // later tests in the same process.
    ~GameTextsTest() override { ShellTestApp::AppTextSource = nullptr; }

    // Needs the app object made by the constructor's scene, since Instance() is used without a
    // null check.
    void SetLanguage(Language language) { ZorvikApp::Instance()->SetLanguage(language); }

    engine::World world;
};

TEST_F(GameTextsTest, SpanishOrEnglishAndNothingForOtherIds) {
    SetLanguage(Language::Spanish);
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("Win"), "¡Nivel superado!");
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("TutorialHommingCannon"),
              "¡Cuidado! ¡Estos cañones te apuntan directamente a ti!");
    for (Language other :
         {Language::English, Language::French, Language::Catalan, Language::Latvian, Language::Unknown}) {
        // French, Catalan, Latvian and even Unknown must give the English text. The enum's number
        // is printed on failure to tell which language broke.
        SetLanguage(other);
        EXPECT_EQ(AppTextProvider::GetAppSpecificText("Win"), "Stage clear!") << static_cast<int>(other);
    }
    // The loop has left the language at Unknown, so these lookups run under it.
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("AppName"), "Corsavo");
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("AboutThanks"), "");
    // Ids are case-sensitive: "Win" has a text, "win" counts as unknown and gives an empty string.
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("win"), "");
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("SettingsTitle"), "");  // a general text, not the game's
}

TEST_F(GameTextsTest, BehindTheGeneralCatalogue) {
    // French separates the two sources: the game's text falls back to English, while the general
    // catalogue answers in French.
    SetLanguage(Language::French);
    EXPECT_EQ(TextProvider::GetText("TutorialRedCross"),
              "You must reach the cross to beat the level.\n\nTouch the screen to change your direction.");
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Paramètres");
    EXPECT_EQ(TextProvider::GetText("NoSuchText"), "");
    SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("SettingsSound"), "Sonido");
    EXPECT_EQ(TextProvider::GetText("AppFeedbackSubject"), "Sobre Corsavo");
    SetLanguage(Language::Japanese);
    EXPECT_EQ(TextProvider::GetText("AppFeedbackSubject"), "Corsavoについて");
}

TEST_F(GameTextsTest, TheShippedFileReadsCleanlyWithBothLanguagesInEveryRow) {
    engine::LogCapture log;
    EXPECT_TRUE(AppTextProvider::LoadTexts().empty());
    const TextCatalogue& texts = AppTextProvider::Texts();
    // Adding or removing a row in the shipped file means changing this count.
    EXPECT_EQ(texts.Ids().size(), 12u);
    for (const std::string& id : texts.Ids()) {
        if (id == "AboutThanks" || id == "AppName") continue;  // the same in both
        EXPECT_TRUE(texts.Find(id)->HasOwnText(Language::Spanish)) << id;
        EXPECT_FALSE(texts.Find(id)->For(Language::English)[0].plain.empty()) << id;
    }
}

// Uses no fixture, because the language is passed in rather than read from a running app.
TEST(AppTextProviderTest, LanguageNames) {
    EXPECT_EQ(AppTextProvider::GetLanguageName(Language::Spanish), "Español");
    for (Language other : {Language::English, Language::Russian, Language::Latvian, Language::Unknown}) {
        EXPECT_EQ(AppTextProvider::GetLanguageName(other), "English");
    }
}

}  // namespace
