/*
 * Supplies the game's language list and enters the class in the AppFeatures registry, through
 * which the shell reaches it.
 */
#include "game/corsavo_app_features.h"

#include "platform/zorvik_tools.h"

std::vector<ZorvikLanguage> CorsavoAppFeatures::GetAvailableLanguages() const {
    return {ZorvikLanguage::English, ZorvikLanguage::Spanish};
}

void CorsavoAppFeatures::Register() { DerivedClasses<AppFeatures>::Register<CorsavoAppFeatures>("CorsavoAppFeatures"); }
