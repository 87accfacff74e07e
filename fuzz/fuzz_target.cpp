// Helpers of the fuzz targets.
#include "fuzz_target.h"

#include <cstdlib>

#include "engine/core/scene_loader.h"

namespace fuzz {

// Turns a DataError into the discarded value, which callers test with is_discarded(); an exception
// of another type passes through to them.
nlohmann::json ParsedOrDiscarded(const uint8_t* data, size_t size, const std::string& file) {
    try {
        return engine::SceneLoader::ParseJson(Text(data, size), file);
    } catch (const engine::DataError&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

std::string AssetDir() {
    const char* dir = std::getenv("CORSAVO_FUZZ_ASSETS");
    // A variable set to nothing counts as unset.
    return dir != nullptr && *dir != '\0' ? dir : CORSAVO_ASSET_DIR;
}

}  // namespace fuzz
