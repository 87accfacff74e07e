// The language table in every direction, the system-language conversion and
// the ideogram test.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "shell/zorvik_language_tools.h"

namespace {

using L = ZorvikLanguage;
using S = engine::SystemLanguage;

// Checks the static functions of ZorvikLanguageTools against tables written out by hand. Each Row
// becomes its own parameterized test, which writes a language as a code, looks up its store-list
// code and reads the written code back. The plain tests after it cover codes that must not be
// read, the conversion from the engine's system language and the ideogram question. The last two
// walk the integers from 0 through Unknown and cast them, so they rely on Unknown being the
// highest value.
struct Row {
    ZorvikLanguage language;
    const char* written;
    const char* storeList;
    // GoogleTest finds this friend by argument-dependent lookup and prints the language's number
    // instead of the raw bytes of the struct.
    friend void PrintTo(const Row& r, std::ostream* os) { *os << static_cast<int>(r.language); }
};

// Value, code written, store-list code: the shell's contract with every stored
// setting and with the iOS package.
const Row ROWS[] = {
    {L::Bengali, "bn", "bn"},
    {L::Bulgarian, "bg", ""},
    {L::Catalan, "ca", "ca"},
    {L::SimplifiedChinese, "zhHans", "zh-Hans"},
    {L::TraditionalChinese, "zhHant", "zh-Hant"},
    {L::Croatian, "hr", "hr"},
    {L::Czech, "cs", "cs"},
    {L::Dutch, "nl", "nl"},
    {L::English, "en", "en"},
    {L::French, "fr", "fr"},
    {L::German, "de", "de"},
    {L::Greek, "el", "el"},
    {L::Hindi, "hi", "hi"},
    {L::Hungarian, "hu", "hu"},
    {L::Indonesian, "id", "id"},
    {L::Italian, "it", "it"},
    {L::Japanese, "ja", "ja"},
    {L::Korean, "ko", "ko"},
    {L::Latvian, "en", ""},
    {L::Norwegian, "no", "nb"},
    {L::Polish, "pl", "pl"},
    {L::Portuguese, "pt", "pt"},
    {L::Romanian, "ro", "ro"},
    {L::Russian, "ru", "ru"},
    {L::Serbian, "sr", ""},
    {L::Slovak, "sk", "sk"},
    {L::Spanish, "es", "es"},
    {L::Thai, "th", "th"},
    {L::Turkish, "tr", "tr"},
    {L::Ukrainian, "uk", "uk"},
    {L::Unknown, "en", ""},
};

class LanguageTableRow : public testing::TestWithParam<Row> {};

// The first call passes "en" as the default, so Latvian and Unknown write "en" just as English
// does; the later calls tell these three apart from languages with a code.
TEST_P(LanguageTableRow, WritesReadsAndListsItsCodes) {
    const Row& row = GetParam();
    EXPECT_EQ(ZorvikLanguageTools::LanguageToString(row.language, "en"), row.written);
    EXPECT_EQ(ZorvikLanguageTools::GetPListLanguageCode(row.language), row.storeList);
    // The languages without a code of their own write the caller's default
    // and come back as the default language.
    const bool ownCode = row.language != L::English && row.language != L::Latvian && row.language != L::Unknown;
    // With "xx" as the default, French still writes "fr" while Latvian writes "xx", which shows
    // whether a code came from the language or from the caller.
    EXPECT_EQ(ZorvikLanguageTools::LanguageToString(row.language, "xx"), ownCode ? row.written : "xx");
    // Unknown is the fallback here, so "en" reading as Unknown shows that it is not a recognised
    // code, not even for English.
    EXPECT_EQ(ZorvikLanguageTools::StringToLanguage(row.written, L::Unknown), ownCode ? row.language : L::Unknown);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageTableRow, testing::ValuesIn(ROWS));

TEST(LanguageCodes, ReadingIsExactAndCaseSensitive) {
    EXPECT_EQ(ZorvikLanguageTools::StringToLanguage("zh"), L::SimplifiedChinese) << "the old Chinese code";
    EXPECT_EQ(ZorvikLanguageTools::LanguageToString(L::SimplifiedChinese), "zhHans") << "is never written";
    // Besides wrong case and a trailing space, the list holds store-list spellings: "nb" and
    // "zh-Hans" belong to the other code column and must not be read as settings.
    for (const char* other : {"ES", "Es", "es ", "zhhans", "zh-Hans", "nb", "en", "", "lv"}) {
        EXPECT_EQ(ZorvikLanguageTools::StringToLanguage(other), L::English) << '"' << other << '"';
        // The second fallback is needed because English is the default of the first call: "en"
        // would pass there even if it were recognised.
        EXPECT_EQ(ZorvikLanguageTools::StringToLanguage(other, L::Thai), L::Thai) << '"' << other << '"';
    }
}

struct SystemCase {
    engine::SystemLanguage system;
    ZorvikLanguage language;
};

TEST(LanguageConvert, MapsEverySystemLanguage) {
    const SystemCase offered[] = {
        {S::Bulgarian, L::Bulgarian},
        {S::Catalan, L::Catalan},
        {S::Chinese, L::SimplifiedChinese},
        {S::ChineseSimplified, L::SimplifiedChinese},
        {S::ChineseTraditional, L::TraditionalChinese},
        {S::Czech, L::Czech},
        {S::Dutch, L::Dutch},
        {S::English, L::English},
        {S::French, L::French},
        {S::German, L::German},
        {S::Greek, L::Greek},
        {S::Hungarian, L::Hungarian},
        {S::Indonesian, L::Indonesian},
        {S::Italian, L::Italian},
        {S::Japanese, L::Japanese},
        {S::Korean, L::Korean},
        {S::Latvian, L::Latvian},
        {S::Norwegian, L::Norwegian},
        {S::Polish, L::Polish},
        {S::Portuguese, L::Portuguese},
        {S::Romanian, L::Romanian},
        {S::Russian, L::Russian},
        {S::SerboCroatian, L::Serbian},
        {S::Slovak, L::Slovak},
        {S::Spanish, L::Spanish},
        {S::Thai, L::Thai},
        {S::Turkish, L::Turkish},
        {S::Ukrainian, L::Ukrainian},
    };
    int mapped = 0;
    for (int i = 0; i <= static_cast<int>(S::Unknown); ++i) {
        auto system = static_cast<engine::SystemLanguage>(i);
        // A system language without a row keeps this value, so the test also demands that Convert
        // answers Unknown for it.
        ZorvikLanguage want = L::Unknown;
        for (const SystemCase& c : offered) {
            if (c.system == system) want = c.language;
        }
        if (want != L::Unknown) ++mapped;
        EXPECT_EQ(ZorvikLanguageTools::Convert(system), want) << engine::SystemLanguageName(system);
    }
    // A system language listed twice is counted once, so a duplicate among the 28 rows would leave
    // the count at 27.
    EXPECT_EQ(mapped, static_cast<int>(std::size(offered))) << "every row of the table is a system language";
}

TEST(LanguageIdeograms, ChineseAndJapaneseButNotKorean) {
    for (int i = 0; i <= static_cast<int>(L::Unknown); ++i) {
        auto language = static_cast<ZorvikLanguage>(i);
        bool want = language == L::SimplifiedChinese || language == L::TraditionalChinese || language == L::Japanese;
        EXPECT_EQ(ZorvikLanguageTools::IsIdeogram(language), want) << i;
    }
    EXPECT_FALSE(ZorvikLanguageTools::IsCurrentlyIdeogram()) << "without an application object";
}

}  // namespace
