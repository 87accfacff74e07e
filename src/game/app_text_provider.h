// The game's own texts, in English and Spanish, below the shell's general
// catalogue: the application object's GetAppText answers from here for every
// id the general catalogue does not know.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_error.h"
#include "shell/zorvik_language.h"
#include "texts/text_catalogue.h"

class AppTextProvider {
public:
    /// The game's texts, below the asset folders; plain texts, no placeholders.
    static constexpr std::string_view TEXTS_FILE = "texts/app_texts.json";

    /// The game's text for the exact id: Spanish when the application's
    /// language is Spanish, English for every other language; "" for an id
    /// that is not one of the game's texts, and without an application object.
    static std::string GetAppSpecificText(const std::string& idText);
    /// "Español" for Spanish, "English" for every other language.
    static std::string GetLanguageName(ZorvikLanguage language);

    /// Reads the game's texts from the current world's asset folders and keeps
    /// them for the process, logging every fault. Runs by itself at the first
    /// lookup when nobody called it. Answers the faults.
    static std::vector<engine::DataError> LoadTexts();
    /// The process's texts, loaded when they are not yet.
    static const TextCatalogue& Texts();
};
