// Locale to system language. Croatian, Hindi and Bengali have no entry of their
// own in the platform's list, so they come out as Unknown and the app may ask
// the device itself.
#include "engine/core/system_language.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Maps locale strings to SystemLanguage values, and those values to and from their names, by
// linear search of two constant tables. For the device's language, the first non-empty locale
// variable is taken, its language code is cut off and lowered, and CODES is searched. Chinese
// branches off before that search, because its script depends on the subtags behind the code.
// NAMES is indexed by the enum's numeric value, so its order and its 43 entries must match the
// enum: one entry out of place misnames the languages after it.
constexpr std::array<const char*, 43> NAMES = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

using L = SystemLanguage;

// Keys are lower case because they are compared with a lowered code. Old and new codes may share a
// language, as "iw" and "he" do; "zh" is absent because it is handled before the search.
constexpr std::pair<std::string_view, SystemLanguage> CODES[] = {
    {"af", L::Afrikaans},  {"ar", L::Arabic},     {"eu", L::Basque},        {"be", L::Belarusian},
    {"bg", L::Bulgarian},  {"ca", L::Catalan},    {"cs", L::Czech},         {"da", L::Danish},
    {"nl", L::Dutch},      {"en", L::English},    {"et", L::Estonian},      {"fo", L::Faroese},
    {"fi", L::Finnish},    {"fr", L::French},     {"de", L::German},        {"el", L::Greek},
    {"he", L::Hebrew},     {"iw", L::Hebrew},     {"hu", L::Hungarian},     {"is", L::Icelandic},
    {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},       {"ja", L::Japanese},
    {"ko", L::Korean},     {"lv", L::Latvian},    {"lt", L::Lithuanian},    {"no", L::Norwegian},
    {"nb", L::Norwegian},  {"nn", L::Norwegian},  {"pl", L::Polish},        {"pt", L::Portuguese},
    {"ro", L::Romanian},   {"ru", L::Russian},    {"sr", L::SerboCroatian}, {"sh", L::SerboCroatian},
    {"sk", L::Slovak},     {"sl", L::Slovenian},  {"es", L::Spanish},       {"sv", L::Swedish},
    {"th", L::Thai},       {"tr", L::Turkish},    {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
};

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    // A number cast from outside the enum gives "Unknown" instead of a read past the table.
    return index < NAMES.size() ? NAMES[index] : "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        // The match is case-sensitive. "Unknown" is itself an entry, so it gives the value
        // Unknown, not an empty optional.
        if (name == NAMES[i]) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
    size_t end = locale.find_first_of("_-.@");
    std::string_view language = locale.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view() : locale.substr(end + 1);
    // Only '.' and '@' end this part, so "zh_TW.UTF-8" gives "TW" while "zh-Hant-TW" keeps
    // "Hant-TW" for the split below.
    std::string_view territory = rest.substr(0, rest.find_first_of(".@"));

    std::string lower;
    // ASCII arithmetic keeps the result independent of the process's own locale.
    for (char c : language) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);

    if (lower == "zh") {
        // zh_TW, zh_HK, zh_MO and zh-Hant(-TW) are written in traditional
        // characters; subtags in any case, split at '_' or '-'.
        size_t start = 0;
        // The first subtag that is recognised decides: "zh-Hans-HK" meets HANS before HK and comes
        // out simplified. An empty territory makes one pass with an empty tag.
        while (start <= territory.size()) {
            size_t cut = territory.find_first_of("_-", start);
            std::string tag;
            for (char c :
                 territory.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start)) {
                tag += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
            if (tag == "TW" || tag == "HK" || tag == "MO" || tag == "HANT") return L::ChineseTraditional;
            if (tag == "HANS") return L::ChineseSimplified;
            if (cut == std::string_view::npos) break;
            start = cut + 1;
        }
        // Plain "zh" and "zh_CN" end here; the general value Chinese is not produced from a
        // locale.
        return L::ChineseSimplified;
    }
    for (const auto& [code, value] : CODES) {
        if (lower == code) return value;
    }
    return L::Unknown;
}

std::string LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable wins even if it maps to nothing: LC_ALL=C hides LANG=es_ES
        // and gives Unknown.
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}

SystemLanguage SystemLanguageFromEnvironment() {
    std::string locale = LocaleFromEnvironment();
    return locale.empty() ? L::Unknown : SystemLanguageFromLocale(locale);
}

std::string LocaleLanguage(std::string_view locale) {
    std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    // Tested before lowering, so the match is on the exact upper-case names; "C.UTF-8" has already
    // been cut to "C".
    if (language == "C" || language == "POSIX") return "";
    std::string lower;
    for (char c : language) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

}  // namespace engine
