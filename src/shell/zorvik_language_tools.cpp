// The language table.
#include "shell/zorvik_language_tools.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "shell/zorvik_app.h"

namespace {

using L = ZorvikLanguage;
using S = engine::SystemLanguage;

// Converts languages to and from codes by scanning constant tables, so nothing here changes at run
// time. ROWS serves both directions of the stored code as well as the store list code, while
// SYSTEM_LANGUAGES maps platform reports separately. A language missing from a table is no error:
// the lookups fall back to the caller's default, an empty string or Unknown. Only the check of the
// current language needs the application object.
struct Row {
    ZorvikLanguage language;
    /// Empty: the language writes the caller's default.
    std::string_view code;
    // Empty: the store list leaves the language out.
    std::string_view storeListCode;
};

// Every language but Unknown. English and Latvian have no code of their own:
// a Latvian choice is stored and read back as English.
constexpr std::array<Row, 30> ROWS{{
    {L::Bengali, "bn", "bn"},
    {L::Bulgarian, "bg", ""},
    {L::Catalan, "ca", "ca"},
    {L::SimplifiedChinese, "zhHans", "zh-Hans"},
    {L::TraditionalChinese, "zhHant", "zh-Hant"},
    {L::Croatian, "hr", "hr"},
    {L::Czech, "cs", "cs"},
    {L::Dutch, "nl", "nl"},
    {L::English, "", "en"},
    {L::French, "fr", "fr"},
    {L::German, "de", "de"},
    {L::Greek, "el", "el"},
    {L::Hindi, "hi", "hi"},
    {L::Hungarian, "hu", "hu"},
    {L::Indonesian, "id", "id"},
    {L::Italian, "it", "it"},
    {L::Japanese, "ja", "ja"},
    {L::Korean, "ko", "ko"},
    {L::Latvian, "", ""},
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
}};

/// The old code of SimplifiedChinese, still read but never written.
constexpr std::string_view OLD_CHINESE_CODE = "zh";

// The system languages the shell offers; every other one is Unknown.
constexpr std::pair<engine::SystemLanguage, ZorvikLanguage> SYSTEM_LANGUAGES[] = {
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

constexpr ZorvikLanguage IDEOGRAM_LANGUAGES[] = {L::SimplifiedChinese, L::TraditionalChinese, L::Japanese};

// Compares the language field instead of indexing by enum value, so row order does not matter
// here. The pointer leads into the constant table and stays valid; Unknown has no row and gives
// nullptr.
const Row* Find(ZorvikLanguage language) {
    auto it = std::find_if(ROWS.begin(), ROWS.end(), [language](const Row& r) { return r.language == language; });
    return it == ROWS.end() ? nullptr : &*it;
}

}  // namespace

std::string ZorvikLanguageTools::LanguageToString(ZorvikLanguage language, std::string_view defaultValue) {
    const Row* row = Find(language);
    return std::string(row != nullptr && !row->code.empty() ? row->code : defaultValue);
}

// Not a full inverse of LanguageToString: with both defaults left alone, Latvian is written as
// "en", which no row holds, and is read back as English.
ZorvikLanguage ZorvikLanguageTools::StringToLanguage(std::string_view language, ZorvikLanguage defaultLanguage) {
    if (language == OLD_CHINESE_CODE) return L::SimplifiedChinese;
    for (const Row& row : ROWS) {
        // Rows without a code must be skipped, or an empty input would match the first of them
        // instead of giving defaultLanguage.
        if (!row.code.empty() && row.code == language) return row.language;
    }
    return defaultLanguage;
}

std::string ZorvikLanguageTools::GetPListLanguageCode(ZorvikLanguage language) {
    const Row* row = Find(language);
    return row != nullptr ? std::string(row->storeListCode) : "";
}

// Several reports may share one language: Chinese and ChineseSimplified both give
// SimplifiedChinese. SerboCroatian gives Serbian, so Croatian never comes out of this table, and
// neither do Bengali and Hindi.
ZorvikLanguage ZorvikLanguageTools::Convert(engine::SystemLanguage systemLanguage) {
    for (const auto& [system, language] : SYSTEM_LANGUAGES) {
        if (system == systemLanguage) return language;
    }
    return L::Unknown;
}

bool ZorvikLanguageTools::IsIdeogram(ZorvikLanguage language) {
    return std::find(std::begin(IDEOGRAM_LANGUAGES), std::end(IDEOGRAM_LANGUAGES), language) !=
           std::end(IDEOGRAM_LANGUAGES);
}

// Asks the application object on each call, so a language change shows at once.
bool ZorvikLanguageTools::IsCurrentlyIdeogram() {
    const ZorvikApp* app = ZorvikApp::Instance();
    return app != nullptr && IsIdeogram(app->Language());
}
