// Lookups in the general catalogue, the assembled rows, and the label component.
#include "texts/text_provider.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "shell/zorvik_app.h"
#include "texts/consent_source.h"

namespace {

// The one slot that LoadCatalogue, UseCatalogue and Catalogue share. As a function-local static it
// is built at the first call, so a lookup made during static initialisation still finds it ready.
// It starts as null, which Catalogue takes to mean "load now".
std::shared_ptr<const TextCatalogue>& Loaded() {
    static std::shared_ptr<const TextCatalogue> catalogue;
    return catalogue;
}

int LocalYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 125 stands for 2025.
    return local.tm_year + 1900;
}

// Joins the pieces of one template in their order. Text pieces go back through GetText, so a
// nested id gets the whole lookup again, with its consent rows and the application's fallback.
std::string Fill(const TextCatalogue::Template& text, const ZorvikApp& app) {
    if (text.IsPlain()) return text.plain;
    std::string out;
    // Room for the literals and a typical value or two, so most rows grow the string once.
    out.reserve(text.literalSize + 32);
    for (const TextCatalogue::Piece& piece : text.pieces) {
        switch (piece.kind) {
            case TextCatalogue::PieceKind::Literal: out += piece.value; break;
            case TextCatalogue::PieceKind::AppName: out += app.GetAppText("AppName"); break;
            case TextCatalogue::PieceKind::StoreName: out += TextProvider::StoreName(); break;
            case TextCatalogue::PieceKind::Version: out += app.Version(); break;
            case TextCatalogue::PieceKind::Year: out += std::to_string(LocalYear()); break;
            case TextCatalogue::PieceKind::Text: out += TextProvider::GetText(piece.value); break;
            case TextCatalogue::PieceKind::Link: out += TextProvider::FormatLink(piece.value); break;
            // Unlike Link, which wraps the piece's own value, this takes the value as a text id
            // and wraps the text found for it.
            case TextCatalogue::PieceKind::LinkText:
                out += TextProvider::FormatLink(TextProvider::GetText(piece.value));
                break;
        }
    }
    return out;
}

/// The status sentence, the date of a known answer, and the offer to change it when allowed.
std::string FillConsent(const std::vector<TextCatalogue::Template>& parts, const ZorvikApp& app) {
    const ConsentSource& consent = ConsentSource::Current();
    const ConsentSource::GdprStatus status = consent.GetGdprStatus();
    // Starting from the unknown sentence means that a status matched by neither test below still
    // gets a sentence. `parts` must reach up to each CONSENT_ index used here.
    size_t sentence = TextCatalogue::CONSENT_UNKNOWN;
    if (status == ConsentSource::GdprStatus::Personalized) sentence = TextCatalogue::CONSENT_PERSONALIZED;
    if (status == ConsentSource::GdprStatus::Nonpersonalized) sentence = TextCatalogue::CONSENT_NONPERSONALIZED;
    std::string out = Fill(parts[sentence], app);
    // A date shows only beside a known answer, zero-padded as in "2024/03/07 09:05". The line
    // break after it puts the offer to change the answer on its own line.
    if (auto date = consent.GetGdprDate(); date && status != ConsentSource::GdprStatus::Unknown) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d", date->year, date->month, date->day, date->hour,
                      date->minute);
        out += buffer;
        out += '\n';
    }
    if (consent.AllowChangeConsent()) out += Fill(parts[TextCatalogue::CONSENT_CHANGE], app);
    return out;
}

// Indexed by the numeric value of ZorvikLanguage, so the order must follow that enum. Too many
// names fail to compile, but too few would leave empty names at the end.
constexpr std::array<std::string_view, TextCatalogue::LANGUAGE_COUNT> LANGUAGE_NAMES{
    "বাংলা",   "Български",  "Català",  "中文（简体）", "中文（正體）", "Hrvatski",   "Čeština",          "Nederlands",
    "English", "Français",   "Deutsch", "Ελληνική",     "हिन्दी",        "Magyar",     "Bahasa Indonesia", "Italiano",
    "日本語",  "한국어",     "English", "Norsk",        "Polski",       "Português",  "Română",           "Русский",
    "Srpski",  "Slovenčina", "Español", "ไทย",          "Türkçe",       "Українська", "English",
};

}  // namespace

std::string TextProvider::GetText(const std::string& idText) {
    // The application comes first because both the language and the fallback text are taken from
    // it.
    const ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("TextProvider: no application object to ask for the text \"" + idText + "\"");
        return "";
    }
    const TextCatalogue::Row* row = Catalogue().Find(idText);
    if (row == nullptr) return app->GetAppText(idText);
    const std::vector<TextCatalogue::Template>& cell = row->For(app->Language());
    if (row->kind == TextCatalogue::RowKind::Consent) return FillConsent(cell, *app);
    // Rows that are not consent rows keep their whole text in the first template of the cell.
    return Fill(cell[0], *app);
}

std::string TextProvider::FormatLink(std::string_view text) {
    std::string out;
    // The opening tag has 12 characters and the closing one 8, so a 7-letter phrase needs 27 and
    // the string grows once.
    out.reserve(text.size() + 20);
    out += "<color=aqua>";
    out += text;
    out += "</color>";
    return out;
}

std::string TextProvider::GetLanguageName(ZorvikLanguage language) {
    // As an unsigned value a negative language becomes huge, so the single upper bound check below
    // catches both ends and answers "English".
    auto index = static_cast<size_t>(language);
    return std::string(index < LANGUAGE_NAMES.size() ? LANGUAGE_NAMES[index] : "English");
}

const std::string& TextProvider::StoreName() {
    static const std::string storeName = "Google Play";
    return storeName;
}

std::vector<engine::DataError> TextProvider::LoadCatalogue() {
    TextCatalogue::LoadResult result =
        TextCatalogue::LoadAsset(std::string(CATALOGUE_FILE), TextCatalogue::Syntax::Templates);
    // Logging has to come before the errors are moved out to the caller below.
    for (const engine::DataError& e : result.errors) engine::Log::Error(e.what());
    Loaded() = std::move(result.catalogue);
    // A member of a local is not moved by itself on return; without std::move the list would be
    // copied.
    return std::move(result.errors);
}

void TextProvider::UseCatalogue(std::shared_ptr<const TextCatalogue> catalogue) { Loaded() = std::move(catalogue); }

// The reference points into the shared slot, so don't keep it across a LoadCatalogue or
// UseCatalogue call, which may release the catalogue behind it.
const TextCatalogue& TextProvider::Catalogue() {
    if (Loaded() == nullptr) LoadCatalogue();
    return *Loaded();
}

void TextProvider::OnCreate() { label = GetComponent<engine::Text>(); }

void TextProvider::UpdateText() {
    // The text is looked up only when there is a label to show it.
    if (engine::Text* text = label.Get()) text->SetText(GetText(idText));
}
