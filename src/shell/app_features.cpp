// The store list of an app's languages.
#include "shell/app_features.h"

#include <algorithm>

#include "shell/zorvik_language_tools.h"

// Turns the app's languages into a list of store codes, dropping empty and repeated ones.
std::vector<std::string> AppFeatures::GetCFBundleLocalizations() const {
    std::vector<std::string> codes;
    for (ZorvikLanguage language : GetAvailableLanguages()) {
        std::string code = ZorvikLanguageTools::GetPListLanguageCode(language);
        if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        codes.push_back(std::move(code));
    }
    // Sorting makes the result independent of the display order the languages come in.
    std::sort(codes.begin(), codes.end());
    return codes;
}
