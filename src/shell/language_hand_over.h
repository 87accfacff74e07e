// What the application object's first-time initialisation needs from the
// languages subsystem: the app's offered languages (from its AppFeatures), the
// language to start with, and the code stored for a language.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/zorvik_language.h"

class ZorvikApp;

class LanguageHandOver {
public:
    using LanguagePair = std::pair<std::string, ZorvikLanguage>;

    virtual ~LanguageHandOver() = default;

    /// The languages the app offers, in display order, each with its stored code.
    virtual std::vector<LanguagePair> AvailableLanguages() = 0;
    /// The language to start with, from "settings/language" or derived from the
    /// system; called after AvailableLanguages' answer is in the app's list.
    virtual ZorvikLanguage CurrentLanguageFromSettings(const ZorvikApp& app) = 0;
    /// The code written under "settings/language" for `language`.
    virtual std::string LanguageCode(ZorvikLanguage language) = 0;
};
