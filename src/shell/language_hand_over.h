// What the application object's language choice needs from the modules built
// on the shell: the languages the app declares in its AppFeatures subclass,
// and the device's own language report for the languages the platform's
// system-language list lacks. The shell keeps the rules; these are the facts.
#pragma once

#include <vector>

#include "shell/zorvik_language.h"

class LanguageHandOver {
public:
    virtual ~LanguageHandOver() = default;

    /// The languages the app offers, in display order; empty (and reported by
    /// the provider) when the app declares no AppFeatures subclass.
    virtual std::vector<ZorvikLanguage> AppLanguages() = 0;
    /// The device's language as the platform bridge reads it; Unknown when it
    /// cannot tell. Never throws.
    virtual ZorvikLanguage ExtendedSystemLanguage() = 0;
};
