// The build's definitions (version, build-tree folders, the installed data
// folder relative to the binaries) are compile definitions of this file alone,
// so changing one rebuilds only this file.
#include "engine/core/build_info.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#ifndef CORSAVO_VERSION
#error "CORSAVO_VERSION must be defined by the build"
#endif
#ifndef CORSAVO_ASSET_DIR
#error "CORSAVO_ASSET_DIR must be defined by the build"
#endif
#ifndef CORSAVO_GENERATED_ASSET_DIR
#error "CORSAVO_GENERATED_ASSET_DIR must be defined by the build"
#endif
#ifndef CORSAVO_INSTALLED_DATA_DIR
#error "CORSAVO_INSTALLED_DATA_DIR (the data folder relative to the binaries) must be defined by the build"
#endif

namespace engine {

std::string_view BuildVersion() { return CORSAVO_VERSION; }

std::string InstalledAssetDir(const std::string& baseDir) {
    return (std::filesystem::path(baseDir) / CORSAVO_INSTALLED_DATA_DIR).lexically_normal().string();
}

AssetLocation ChooseAssetLocation(const std::string& installedDir) {
    std::error_code ec;
    if (!installedDir.empty() && std::filesystem::is_directory(std::filesystem::path(installedDir) / "scenes", ec)) {
        return {installedDir, installedDir, AssetLocation::Source::Installed};
    }
    return {CORSAVO_ASSET_DIR, CORSAVO_GENERATED_ASSET_DIR, AssetLocation::Source::BuildTree};
}

const AssetLocation& DefaultAssetLocation() {
    static const AssetLocation location = [] {
        std::string installed;
        // Needs no SDL_Init; NULL when the system cannot tell (then the build tree is all there is).
        if (char* base = SDL_GetBasePath()) {
            installed = InstalledAssetDir(base);
            SDL_free(base);
        }
        return ChooseAssetLocation(installed);
    }();
    return location;
}

const char* AssetSourceName(AssetLocation::Source source) {
    return source == AssetLocation::Source::Installed ? "installed" : "build tree";
}

}  // namespace engine
