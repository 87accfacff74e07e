// The game's text layer.
#include "game/app_text_provider.h"

#include "engine/core/log.h"
#include "shell/zorvik_app.h"

namespace {

// A function-local static is built at the first call, so its use does not depend on the order of
// static initialisation. It holds null until LoadTexts stores a catalogue.
std::shared_ptr<const TextCatalogue>& Loaded() {
    static std::shared_ptr<const TextCatalogue> texts;
    return texts;
}

}  // namespace

std::string AppTextProvider::GetAppSpecificText(const std::string& idText) {
    // The lookup comes before the application check, so the first call loads the catalogue even
    // when there is no application object.
    const TextCatalogue::Row* row = Texts().Find(idText);
    const ZorvikApp* app = ZorvikApp::Instance();
    if (row == nullptr || app == nullptr) return "";
    // The game is translated into Spanish only; a column for any other language is ignored.
    ZorvikLanguage column =
        app->Language() == ZorvikLanguage::Spanish ? ZorvikLanguage::Spanish : ZorvikLanguage::English;
    return row->For(column)[0].plain;
}

std::string AppTextProvider::GetLanguageName(ZorvikLanguage language) {
    return language == ZorvikLanguage::Spanish ? "Español" : "English";
}

std::vector<engine::DataError> AppTextProvider::LoadTexts() {
    TextCatalogue::LoadResult result = TextCatalogue::LoadAsset(std::string(TEXTS_FILE), TextCatalogue::Syntax::Plain);
    for (const engine::DataError& e : result.errors) engine::Log::Error(e.what());
    // A repeated load replaces the shared catalogue, so a reference taken earlier from Texts()
    // must not be kept across it.
    Loaded() = std::move(result.catalogue);
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(result.errors);
}

const TextCatalogue& AppTextProvider::Texts() {
    if (Loaded() == nullptr) LoadTexts();
    return *Loaded();
}
