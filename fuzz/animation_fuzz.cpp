// Animation controller files.
#include "engine/anim/animation_data.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    // Built on the first input and kept for the whole process, so inputs don't pay for a new
    // world.
    static engine::World* world = [] {
        engine::World::Config config;
        config.assetDir = fuzz::AssetDir();
        return new engine::World(config);
    }();
    // Drops the messages captured from the previous input.
    quiet.Clear();
    nlohmann::json document = fuzz::ParsedOrDiscarded(data, size, "animations/Fuzz.json");
    if (document.is_discarded()) return 0;
    // DataError is the expected answer to a bad document; any other exception escapes and is
    // reported as a crash.
    try {
        engine::AnimationData::FromJson(*world, document, "animations/Fuzz.json");
    } catch (const engine::DataError&) {}
    return 0;
}
