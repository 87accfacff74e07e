// Locale strings to the platform's system languages.
#include <gtest/gtest.h>

#include "engine/core/system_language.h"

using engine::SystemLanguage;

namespace {

// Runs locale strings, language names and environment variables through the engine's
// SystemLanguage lookups. A parameterised test checks one locale string per case and prints the
// string with the language it gave on a mismatch. A second test sends the enum values to their
// names and back, and a third sets process-wide locale variables and reads the language they
// select.
struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

class LocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, MapsToTheSystemLanguage) {
    EXPECT_EQ(engine::SystemLanguageFromLocale(GetParam().locale), GetParam().expected)
        << GetParam().locale << " gave "
        << engine::SystemLanguageName(engine::SystemLanguageFromLocale(GetParam().locale));
}

// Separator and letter case don't matter: "pt-BR" and "es_ES.UTF-8" both map, and so do "DE" and
// "zh_tw". For Chinese, TW, HK or Hant gives Traditional, while CN, Hans or a bare "zh" gives
// Simplified.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleTest,
    testing::Values(LocaleCase{"es_ES.UTF-8", SystemLanguage::Spanish}, LocaleCase{"en_GB", SystemLanguage::English},
                    LocaleCase{"pt-BR", SystemLanguage::Portuguese}, LocaleCase{"DE", SystemLanguage::German},
                    LocaleCase{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                    LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
                    LocaleCase{"zh-Hant-TW", SystemLanguage::ChineseTraditional},
                    LocaleCase{"zh_Hant_HK.UTF-8", SystemLanguage::ChineseTraditional},
                    LocaleCase{"zh_tw", SystemLanguage::ChineseTraditional},
                    LocaleCase{"zh-Hans-CN", SystemLanguage::ChineseSimplified},
                    LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                    LocaleCase{"zh", SystemLanguage::ChineseSimplified}, LocaleCase{"nb_NO", SystemLanguage::Norwegian},
                    LocaleCase{"sr_RS@latin", SystemLanguage::SerboCroatian},
                    LocaleCase{"lv_LV", SystemLanguage::Latvian}, LocaleCase{"sv_SE", SystemLanguage::Swedish},
                    LocaleCase{"hr_HR", SystemLanguage::Unknown}, LocaleCase{"hi_IN", SystemLanguage::Unknown},
                    LocaleCase{"C", SystemLanguage::Unknown}, LocaleCase{"POSIX", SystemLanguage::Unknown},
                    LocaleCase{"", SystemLanguage::Unknown}));

TEST(SystemLanguageNames, RoundTrip) {
    // Counts on Unknown being the last enumerator; a value added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(engine::SystemLanguageFromName(engine::SystemLanguageName(language)), language);
    }
    // An unmatched name gives an empty result, not Unknown, which has a name of its own.
    EXPECT_FALSE(engine::SystemLanguageFromName("spanish"));
}

TEST(SystemLanguageEnvironment, LcAllWinsOverLang) {
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(engine::SystemLanguageFromEnvironment(), SystemLanguage::French);
    setenv("LC_ALL", "", 1);
    // The empty LC_ALL above counts as unset. LC_MESSAGES is removed too, so that a value from the
    // user's shell can't decide the result before LANG.
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(engine::SystemLanguageFromEnvironment(), SystemLanguage::German);
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

}  // namespace
