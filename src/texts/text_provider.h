// The text lookup every visible text goes through, and the label component
// that shows a catalogue text: a text label whose object carries a
// TextProvider with an authored idText shows GetText(idText) in the current
// language, set before its first frame and again whenever the language changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/data_error.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "shell/about_block.h"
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

    // The about screen's blocks and licence texts (licence_texts.cpp).
    /// The fonts' copyright lines, as their name tables and assets/fonts/README.md state them.
    static constexpr std::string_view OPEN_SANS_COPYRIGHT = "Digitized data copyright © 2010-2011, Google Corporation.";
    static constexpr std::string_view SARABUN_COPYRIGHT =
        "Copyright 2018 The Sarabun Project Authors (https://github.com/cadsondemak/Sarabun)";
    /// The shell's standard list in the current language: copyright, `thanks`
    /// when not "", the fault report, the copy-log block while the debug log
    /// is on, "this app uses", the Open Sans and Sarabun fonts with their
    /// licences, `extraBlocksContent`, warranty, conflict. `appName` is not used.
    static std::vector<AboutBlock> GetAboutBlocks(const std::string& appName, const std::string& thanks,
                                                  const std::vector<AboutBlock>& extraBlocksContent = {});
    /// The Apache License 2.0 terms, then `copyright` and the notice for
    /// applying the licence to a work. The licence requires the work's real
    /// copyright line, so there is no placeholder default.
    static std::string GetApache20LicenseText(const std::string& copyright);
    /// `copyright`, then the SIL Open Font License 1.1 with its preamble.
    static std::string GetOpenFontLicenseText(const std::string& copyright);
    /// `title`, `copyright`, then the MIT licence's three paragraphs.
    static std::string GetMitLicenseText(const std::string& title, const std::string& copyright);
    /// `title`, `copyright`, then the 2-clause BSD licence.
    static std::string GetBSDLicenseText(const std::string& title, const std::string& copyright);
    /// The view-details link that ends a block with a licence.
    static std::string ViewDetailsLink();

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
