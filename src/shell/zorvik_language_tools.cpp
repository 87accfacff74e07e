// The language code table.
#include "shell/zorvik_language_tools.h"

#include <array>
#include <utility>

namespace {

// Only the languages with a code of their own; the old "zh" is read but never written.
constexpr std::array<std::pair<ZorvikLanguage, std::string_view>, 28> CODES{{
    {ZorvikLanguage::Bengali, "bn"},
    {ZorvikLanguage::Bulgarian, "bg"},
    {ZorvikLanguage::Catalan, "ca"},
    {ZorvikLanguage::SimplifiedChinese, "zhHans"},
    {ZorvikLanguage::TraditionalChinese, "zhHant"},
    {ZorvikLanguage::Croatian, "hr"},
    {ZorvikLanguage::Czech, "cs"},
    {ZorvikLanguage::Dutch, "nl"},
    {ZorvikLanguage::French, "fr"},
    {ZorvikLanguage::German, "de"},
    {ZorvikLanguage::Greek, "el"},
    {ZorvikLanguage::Hindi, "hi"},
    {ZorvikLanguage::Hungarian, "hu"},
    {ZorvikLanguage::Indonesian, "id"},
    {ZorvikLanguage::Italian, "it"},
    {ZorvikLanguage::Japanese, "ja"},
    {ZorvikLanguage::Korean, "ko"},
    {ZorvikLanguage::Norwegian, "no"},
    {ZorvikLanguage::Polish, "pl"},
    {ZorvikLanguage::Portuguese, "pt"},
    {ZorvikLanguage::Romanian, "ro"},
    {ZorvikLanguage::Russian, "ru"},
    {ZorvikLanguage::Serbian, "sr"},
    {ZorvikLanguage::Slovak, "sk"},
    {ZorvikLanguage::Spanish, "es"},
    {ZorvikLanguage::Thai, "th"},
    {ZorvikLanguage::Turkish, "tr"},
    {ZorvikLanguage::Ukrainian, "uk"},
}};

}  // namespace

std::string ZorvikLanguageTools::LanguageToString(ZorvikLanguage language, std::string_view defaultValue) {
    for (const auto& [lang, code] : CODES) {
        if (lang == language) return std::string(code);
    }
    return std::string(defaultValue);
}

ZorvikLanguage ZorvikLanguageTools::StringToLanguage(std::string_view language, ZorvikLanguage defaultLanguage) {
    if (language == "zh") return ZorvikLanguage::SimplifiedChinese;
    for (const auto& [lang, code] : CODES) {
        if (code == language) return lang;
    }
    return defaultLanguage;
}
