// The text lookup every visible text goes through, and the label component
// that shows a catalogue text: a text label whose object carries a
// TextProvider with an authored idText shows GetText(idText) in the current
// language, set before its first frame and again whenever the language changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/data_error.h"
#include "engine/handle.h"
#include "engine/ui_text.h"
#include "shell/shell_settings.h"
#include "shell/zorvik_language.h"
#include "texts/text_catalogue.h"

class TextProvider : public engine::Component {
public:
    static constexpr std::string_view URL_PRIVACY_GPGS = ShellSettings::URL_PRIVACY_GPGS;
    static constexpr std::string_view URL_QUENZO_PRIVACY_EN = ShellSettings::URL_QUENZO_PRIVACY_EN;
    static constexpr std::string_view URL_QUENZO_PRIVACY_ES = ShellSettings::URL_QUENZO_PRIVACY_ES;
    static constexpr std::string_view URL_QUENZO_PRIVACY_RU = ShellSettings::URL_QUENZO_PRIVACY_RU;
    static constexpr std::string_view URL_PRIVACY_AD_PROVIDERS = ShellSettings::URL_PRIVACY_AD_PROVIDERS;
    /// The general catalogue, below the asset folders.
    static constexpr std::string_view CATALOGUE_FILE = "texts/catalogue.json";

    /// The text for the exact id in the application's current language: the
    /// general catalogue's row, else the application's GetAppText(id) ("" when
    /// neither knows it). Assembled rows are built at each call, so their year,
    /// version and consent are those of the moment. Requires the application
    /// object; without one it logs an error and answers "".
    static std::string GetText(const std::string& idText);
    /// The rich-text markup of a tappable phrase inside a label.
    static std::string FormatLink(std::string_view text);
    /// The language's name in that language, for the language list.
    static std::string GetLanguageName(ZorvikLanguage language);
    /// The store the app is sold in; fixed for the process.
    static const std::string& StoreName();

    /// Reads the general catalogue from the current world's asset folders and
    /// keeps it for the process, logging every fault (file, place, row). Runs
    /// by itself at the first lookup when nobody called it. Answers the faults.
    static std::vector<engine::DataError> LoadCatalogue();
    /// Replaces the process's catalogue, for tests and tools; nullptr makes the
    /// next lookup load the shipped one again.
    static void UseCatalogue(std::shared_ptr<const TextCatalogue> catalogue);
    /// The process's catalogue, loaded when it is not yet.
    static const TextCatalogue& Catalogue();

    /// Finds the label of this object, once; a TextProvider without one stays idle.
    void OnCreate() override;
    void OnStart() override { UpdateText(); }
    /// Shows GetText(idText) on the label; nothing when there is no label.
    void UpdateText();

    const std::string& IdText() const { return idText; }
    /// Takes effect at the next UpdateText.
    void SetIdText(std::string value) { idText = std::move(value); }

    static void Describe(engine::TypeBuilder<TextProvider>& type) { type.Field("idText", &TextProvider::idText); }

private:
    std::string idText;
    engine::Handle<engine::Text> label;
};
