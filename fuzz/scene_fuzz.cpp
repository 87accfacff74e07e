// Scene and template documents through the loader, with every module's
// components and the shipped templates to instance.
#include "app/modules.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "fuzz_target.h"

// Builds each input that parses as JSON twice in one long-lived world, first as a scene and then
// as a template.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    // Built on the first call and not deleted, so the world's destructor does not run at exit.
    static engine::World* world = [] {
        engine::World::Config config;
        config.assetDir = fuzz::AssetDir();
        auto* w = new engine::World(config);
        RegisterAllComponents(w->Registry());
        return w;
    }();
    quiet.Clear();
    nlohmann::json document = fuzz::ParsedOrDiscarded(data, size, "scenes/Fuzz.json");
    if (document.is_discarded()) return 0;
    // Each build has its own try, so a document refused as a scene still goes through the template
    // path.
    try {
        auto roots = engine::SceneLoader::BuildScene(*world, document, "scenes/Fuzz.json");
    } catch (const engine::DataError&) {}
    try {
        auto root = engine::SceneLoader::BuildTemplate(*world, document, "templates/Fuzz.json");
    } catch (const engine::DataError&) {}
    return 0;
}
