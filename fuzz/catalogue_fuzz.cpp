// A text catalogue file: parsing it, then assembling each of its rows in
// every language as a label would ask for it.
#include "app/modules.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz_target.h"
#include "shell/zorvik_app.h"
#include "texts/text_catalogue.h"
#include "texts/text_provider.h"

// Sets up one world with the start scene on the first call and keeps it for the process. Each
// input is then parsed once per syntax, and the Templates result is installed and looked up id by
// id in three languages.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static engine::World* world = [] {
        engine::World::Config config;
        config.assetDir = fuzz::AssetDir();
        auto* w = new engine::World(config);
        RegisterAllComponents(w->Registry());
        TextProvider::LoadCatalogue();
        if (w->LoadSceneNow("Start")) std::abort();
        w->Step(0);  // the application object's start-up
        return w;
    }();
    quiet.Clear();
    std::string text = fuzz::Text(data, size);
    for (auto syntax : {TextCatalogue::Syntax::Templates, TextCatalogue::Syntax::Plain}) {
        TextCatalogue::LoadResult result = TextCatalogue::Parse(text, "texts/catalogue.json", syntax);
        for (const auto& error : result.errors) (void)error.what();
        // Templates comes first in the list, so this ends the Plain pass with its catalogue parsed
        // but not installed.
        if (syntax == TextCatalogue::Syntax::Plain) break;
        // Installed even when errors were reported, so the rows that remain are still looked up.
        TextProvider::UseCatalogue(result.catalogue);
        ZorvikApp* app = ZorvikApp::Instance();
        if (app == nullptr) std::abort();
        for (auto language : {ZorvikLanguage::English, ZorvikLanguage::Spanish, ZorvikLanguage::Japanese}) {
            app->SetLanguage(language);
            for (const std::string& id : result.catalogue->Ids()) (void)TextProvider::GetText(id);
        }
        // The app outlives this call and would otherwise stay in Japanese, the loop's last
        // language.
        app->SetLanguage(ZorvikLanguage::English);
    }
    (void)world;
    return 0;
}
