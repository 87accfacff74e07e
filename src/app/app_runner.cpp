// The run of one process, from the command line to the last frame.
#include "app/app_runner.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/modules.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/pref_store.h"
#include "engine/world.h"

namespace {

constexpr const char* FIRST_SCENE = "Start";
constexpr const char* STORE_FILE = "prefs.db";
constexpr const char* LOG_FILE = "corsavo.log";

/// The data folder, created when missing; empty on failure (reported).
std::string PrepareDataDir(const Options& options) {
    std::string dir = options.dataDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("", "corsavo");
        if (pref == nullptr) {
            std::fprintf(stderr, "corsavo: cannot find a folder for saved data (%s); use --data-dir DIR\n",
                         SDL_GetError());
            return "";
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "corsavo: --data-dir: cannot use \"%s\" as the data folder: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return "";
    }
    if (dir.back() != '/') dir += '/';
    return dir;
}

void PrintPrefs(const engine::PrefStore& store) {
    for (const auto& e : store.Entries()) {
        if (e.type == engine::PrefStore::Entry::Type::Int) {
            std::printf("%s = %d (int)\n", e.key.c_str(), e.number);
        } else {
            std::printf("%s = %s (string)\n", e.key.c_str(), nlohmann::json(e.text).dump().c_str());
        }
    }
}

}  // namespace

int RunApp(const Options& options) {
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    std::string dataDir = PrepareDataDir(options);
    if (dataDir.empty()) return 1;
    engine::Log::OpenFile(dataDir + LOG_FILE);

    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(dataDir + STORE_FILE);
    if (store == nullptr) return 1;
    for (const auto& [key, text] : options.textPrefs) {
        if (!store->SetString(key, text)) return 1;
    }
    for (const auto& [key, number] : options.intPrefs) {
        if (!store->SetInt(key, number)) return 1;
    }
    if (options.printPrefs) {
        PrintPrefs(*store);
        return 0;
    }
    if (!options.headless) {
        std::fprintf(stderr,
                     "corsavo: this build has no window backend yet; run it with --headless "
                     "(for example: corsavo --headless --frames 120)\n");
        return 1;
    }

    engine::Platform platform;
    platform.SetDataPath(dataDir);
    platform.SetSystemLanguage(options.systemLanguage.value_or(engine::SystemLanguageFromEnvironment()));

    engine::World::Config config;
    if (!options.assetDir.empty()) config.assetDir = options.assetDir;
    config.platform = &platform;
    config.prefs = store.get();
    engine::World world(config);
    RegisterAllComponents(world.Registry());

    if (world.LoadSceneNow(FIRST_SCENE)) return 1;
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        // Asked for before the first frame, so it takes effect at that frame's end.
        if (frame == 0 && !options.scene.empty()) world.LoadScene(options.scene);
        world.Step(options.frameTime);
        if (world.TakeLoadError()) return 1;  // already logged with its file and place
        if (platform.QuitRequested()) break;
    }
    return 0;
}
