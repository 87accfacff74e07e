// Conversions between the shell's languages and their codes: the code stored
// under "settings/language" (also the text catalogue's column and the command
// line's form), the code of the iOS store list, and the platform's
// system-language report. Also the label refresh after a language change.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/system_language.h"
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
    /// The code of the iOS store list ("zh-Hans", "nb", ...); "" for the
    /// languages the store list leaves out (Bulgarian, Latvian, Serbian, Unknown).
    static std::string GetPListLanguageCode(ZorvikLanguage language);
    /// The language of a platform system-language report; every language the
    /// shell does not offer, and the platform's own Unknown, gives Unknown.
    static ZorvikLanguage Convert(engine::SystemLanguage systemLanguage);

    /// Calls UpdateText() on every element, in order. A template so that the
    /// shell needs no knowledge of the text catalogue's label type; keeps no
    /// reference to the elements.
    template <class Label>
    static void ReloadSceneTexts(std::span<Label* const> sceneTexts) {
        for (Label* text : sceneTexts) {
            if (text != nullptr) text->UpdateText();
        }
    }
    /// Whether the application's current language is written in Chinese or
    /// Japanese characters (Korean is not); false without an application object.
    static bool IsCurrentlyIdeogram();
    /// Whether `language` is one of SimplifiedChinese, TraditionalChinese and Japanese.
    static bool IsIdeogram(ZorvikLanguage language);
};
