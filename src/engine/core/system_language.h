// The languages a platform can report for the device, and their derivation
// from the POSIX locale (LC_ALL, then LC_MESSAGES, then LANG).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

/// "Spanish", "ChineseTraditional", ...
const char* SystemLanguageName(SystemLanguage language);
/// The language with that exact name, if any.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

/// Maps a locale such as "es_ES.UTF-8", "zh_TW" or "pt-BR" to a system
/// language; "C", "POSIX", empty and unlisted languages give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The first set and non-empty of LC_ALL, LC_MESSAGES and LANG; "" when none is.
std::string LocaleFromEnvironment();

/// LocaleFromEnvironment(), mapped.
SystemLanguage SystemLanguageFromEnvironment();

/// The language part of a locale or BCP 47 tag in lower case ("hi_IN.UTF-8"
/// gives "hi", "HRV" gives "hrv"); "" for "C", "POSIX" and an empty locale.
std::string LocaleLanguage(std::string_view locale);

}  // namespace engine
