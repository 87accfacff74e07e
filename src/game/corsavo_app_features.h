// The game's languages: English and Spanish, in that order. The shell finds
// this class through its registration and offers exactly these languages.
#pragma once

#include <vector>

#include "shell/app_features.h"

class CorsavoAppFeatures : public AppFeatures {
public:
    std::vector<ZorvikLanguage> GetAvailableLanguages() const override;

    /// Makes this class the app's AppFeatures subclass; repeating it does nothing.
    static void Register();
};
