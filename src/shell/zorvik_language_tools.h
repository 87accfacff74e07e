// Conversions between the shell's languages and their two-letter codes, the
// form a language is stored in under "settings/language" and the form the
// text catalogue's columns and the command line use.
#pragma once

#include <string>
#include <string_view>

#include "shell/zorvik_language.h"

class ZorvikLanguageTools {
public:
    /// The code written for `language`; English, Latvian and Unknown have none
    /// of their own and answer `defaultValue`, which every caller passes as "en".
    static std::string LanguageToString(ZorvikLanguage language, std::string_view defaultValue = "en");
    /// The language of an exact, case-sensitive code ("zh" is also read as
    /// SimplifiedChinese); any other string answers `defaultLanguage`.
    static ZorvikLanguage StringToLanguage(std::string_view language,
                                           ZorvikLanguage defaultLanguage = ZorvikLanguage::English);
};
