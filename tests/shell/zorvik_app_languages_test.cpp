// The language chosen at first start from the stored setting, the system
// language and the device's own report, with the Chinese fallback; and the
// list of offered languages the application object keeps.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/pref_store.h"
#include "shell/zorvik_language_tools.h"
#include "shell_test_support.h"

namespace {

using L = ZorvikLanguage;
using S = engine::SystemLanguage;
using testing::ElementsAre;
using testing::Pair;

/// Offers the test's languages and answers the device query with the test's language.
class ScriptedLanguages : public LanguageHandOver {
public:
    ScriptedLanguages(std::vector<ZorvikLanguage> offered, ZorvikLanguage device)
        : offered(std::move(offered)), device(device) {}
    std::vector<ZorvikLanguage> AppLanguages() override { return offered; }
    ZorvikLanguage ExtendedSystemLanguage() override {
        // Counted so that a test can tell one query from none or several; the returned value alone
        // would not show it.
        ++deviceQueries;
        return device;
    }

    std::vector<ZorvikLanguage> offered;
    ZorvikLanguage device;
    int deviceQueries = 0;
};

// The inputs of one first start, followed by what it should leave behind. The stored setting, the
// system language and the device's answer are the sources the app can choose from; language is the
// value in memory afterwards, storedAfter the code in the preferences, and asksDevice whether the
// device had to be queried.
struct StartCase {
    const char* name;
    // An absent value leaves the key unwritten, as on a fresh install, which is not the same as
    // storing an empty text.
    std::optional<std::string> stored;
    engine::SystemLanguage system;
    ZorvikLanguage device;
    std::vector<ZorvikLanguage> offered;
    ZorvikLanguage language;
    std::string storedAfter;
    bool asksDevice;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// Deliberately narrow: the cases that end in German, Hindi or French use this offer to show that a
// language outside it is still accepted.
const std::vector<L> EN_ES{L::English, L::Spanish};

class FirstStartLanguage : public testing::TestWithParam<StartCase> {};

TEST_P(FirstStartLanguage, IsChosenAndStored) {
    const StartCase& c = GetParam();
    ShellWorld shell;
    // The test keeps its own share of the fake so that it can read the query counter after the app
    // has used the hook.
    auto languages = std::make_shared<ScriptedLanguages>(c.offered, c.device);
    ShellHandOvers::Current().languages = languages;
    // The hook, the system language and any stored setting have to be in place before the scene is
    // loaded, because the app makes its choice once, during its start.
    shell.world.GetHost().SetSystemLanguage(c.system);
    if (c.stored) shell.world.Prefs().SetString("settings/language", *c.stored);

    shell.Load("Start", {{"objects", {AppObject()}}});
    shell.Frames(1);

    ZorvikApp* app = ZorvikApp::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Language(), c.language);
    EXPECT_EQ(shell.world.Prefs().GetString("settings/language"), c.storedAfter);
    EXPECT_EQ(languages->deviceQueries, c.asksDevice ? 1 : 0);
}

// A stored code wins over the system language: "fr" stays French on a Spanish system. Codes are
// matched by exact case, so "ES" is not recognised and becomes English, while the old "zh" is read
// as Simplified Chinese and rewritten as "zhHans". With nothing stored, the system language
// decides. Chinese switches to the other script only if that one alone is offered. Latvian has
// "en" as its written code and so reads back as English. Swedish and Unknown go to the device
// query, and an Unknown answer there ends in English.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartLanguage,
    testing::Values(StartCase{"SpanishDevice", std::nullopt, S::Spanish, L::Unknown, EN_ES, L::Spanish, "es", false},
                    StartCase{"TraditionalChineseWhereOnlySimplifiedIsOffered",
                              std::nullopt,
                              S::ChineseTraditional,
                              L::Unknown,
                              {L::SimplifiedChinese, L::English},
                              L::SimplifiedChinese,
                              "zhHans",
                              false},
                    StartCase{"SimplifiedChineseWhereOnlyTraditionalIsOffered",
                              std::nullopt,
                              S::ChineseSimplified,
                              L::Unknown,
                              {L::TraditionalChinese, L::English},
                              L::TraditionalChinese,
                              "zhHant",
                              false},
                    StartCase{"ChineseWhereNeitherIsOfferedStaysChinese", std::nullopt, S::ChineseTraditional,
                              L::Unknown, EN_ES, L::TraditionalChinese, "zhHant", false},
                    StartCase{"OtherLanguagesAreNotCheckedAgainstTheOffer", std::nullopt, S::German, L::Unknown, EN_ES,
                              L::German, "de", false},
                    StartCase{"LatvianIsStoredAndReadAsEnglish", std::nullopt, S::Latvian, L::Unknown, EN_ES,
                              L::English, "en", false},
                    StartCase{"SwedishAsksTheDeviceAndFallsBackToEnglish", std::nullopt, S::Swedish, L::Unknown, EN_ES,
                              L::English, "en", true},
                    StartCase{"UnknownSystemLanguageTakesTheDevicesHindi", std::nullopt, S::Unknown, L::Hindi, EN_ES,
                              L::Hindi, "hi", true},
                    StartCase{"StoredOldChineseCodeIsRewritten", "zh", S::English, L::Unknown, EN_ES,
                              L::SimplifiedChinese, "zhHans", false},
                    StartCase{"StoredCodeInCapitalsReadsAsEnglish", "ES", S::Spanish, L::Unknown, EN_ES, L::English,
                              "en", false},
                    StartCase{"StoredLanguageIsKeptEvenWhenNotOffered", "fr", S::Spanish, L::Unknown, EN_ES, L::French,
                              "fr", false}),
    [](const testing::TestParamInfo<StartCase>& paramInfo) { return std::string(paramInfo.param.name); });

class AppLanguages : public testing::Test {
protected:
    // The device always answers Unknown here, so these tests depend on the offered list and on
    // what they set themselves.
    void Start(std::vector<ZorvikLanguage> offered) {
        ShellHandOvers::Current().languages = std::make_shared<ScriptedLanguages>(std::move(offered), L::Unknown);
        shell.Load("Start", {{"objects", {AppObject()}}});
        shell.Frames(1);
        ASSERT_NE(ZorvikApp::Instance(), nullptr);
    }
    ShellWorld shell;
};

TEST_F(AppLanguages, ListKeepsTheAppsOrderWithTheWrittenCodes) {
    Start({L::Spanish, L::Latvian, L::SimplifiedChinese, L::English});
    // Latvian and English share the code "en", and both entries stay. The list therefore has to be
    // a sequence of pairs; a map keyed by code would lose one of them and the offered order too.
    EXPECT_THAT(ZorvikApp::GetAvailableLanguages(),
                ElementsAre(Pair("es", L::Spanish), Pair("en", L::Latvian), Pair("zhHans", L::SimplifiedChinese),
                            Pair("en", L::English)));
    EXPECT_THAT(ZorvikApp::GetAvailableLanguageCodes(),
                ElementsAre(L::Spanish, L::Latvian, L::SimplifiedChinese, L::English));
    // The check goes by language and exact script. Latvian counts although its code is that of
    // English, and Traditional Chinese does not although Simplified is offered: the fallback used
    // at first start plays no part here.
    EXPECT_TRUE(ZorvikApp::IsLanguageSupported(L::Latvian));
    EXPECT_FALSE(ZorvikApp::IsLanguageSupported(L::TraditionalChinese));
    EXPECT_EQ(&ZorvikApp::GetAvailableLanguages(), &ZorvikApp::GetAvailableLanguages()) << "shared, not a copy";
}

TEST_F(AppLanguages, SettingTheLanguageStoresItsCodeOnlyAndReadingTheSettingWritesNothingNew) {
    Start(EN_ES);
    ZorvikApp& app = *ZorvikApp::Instance();
    // Latvian is a telling choice because memory and store then differ: the app holds Latvian
    // while the setting says "en".
    app.SetLanguage(L::Latvian);
    EXPECT_EQ(app.Language(), L::Latvian);
    EXPECT_EQ(shell.world.Prefs().GetString("settings/language"), "en");
    // Written straight into the store, past the app, so the setting says Japanese while the app
    // still holds Latvian.
    shell.world.Prefs().SetString("settings/language", "ja");
    EXPECT_EQ(app.GetCurrentLanguageFromSettings(), L::Japanese);
    EXPECT_EQ(app.Language(), L::Latvian) << "reading does not set";
    EXPECT_EQ(shell.world.Prefs().GetString("settings/language"), "ja");
}

TEST_F(AppLanguages, IdeogramFollowsTheCurrentLanguage) {
    Start(EN_ES);
    ZorvikApp& app = *ZorvikApp::Instance();
    // Japanese and both Chinese scripts count as ideogram languages, Korean does not. The helper
    // takes no argument, so the language has to be set on the app before each query.
    for (auto [language, ideogram] :
         {std::pair{L::Japanese, true}, std::pair{L::SimplifiedChinese, true}, std::pair{L::TraditionalChinese, true},
          std::pair{L::Korean, false}, std::pair{L::English, false}}) {
        app.SetLanguage(language);
        EXPECT_EQ(ZorvikLanguageTools::IsCurrentlyIdeogram(), ideogram) << static_cast<int>(language);
    }
}

}  // namespace
