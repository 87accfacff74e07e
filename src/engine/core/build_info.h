// What the build knows about itself: the game's version and where its data
// folders are. The run's asset folder is found here, once, so that a copy
// installed with `cmake --install` (or a package) runs from anywhere and a
// build tree runs from the checkout. Callers: WorldConfig's defaults, the
// command line's --version, the level tools.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AssetLocation {
    enum class Source { Installed, BuildTree };

    /// scenes/, templates/, the art, fonts and texts.
    std::string assetDir;
    /// The files the build generates (the sounds); searched after assetDir.
    std::string generatedAssetDir;
    Source source = Source::BuildTree;
};

/// The project's version, such as "0.1.0".
std::string_view BuildVersion();

/// The running program's build id as the linker stamped it (hex digits),
/// different for every binary built; "" when it has none. Read once.
const std::string& ExecutableBuildId();

/// The installed copy beside the executable (../share/corsavo from the
/// executable's folder, or wherever the install's data folder lies relative
/// to its binaries) when that holds a scenes/ folder, otherwise the build
/// tree's assets/ and generated-assets/. Looked up on the first call and kept
/// for the process.
const AssetLocation& DefaultAssetLocation();

/// `installedDir` when it holds a scenes/ folder (then both folders are it),
/// otherwise the build tree's folders. DefaultAssetLocation's rule, apart
/// from where the executable is; keeps no reference to its argument.
AssetLocation ChooseAssetLocation(const std::string& installedDir);

/// The folder of an installed copy for an executable in `baseDir` (as
/// SDL_GetBasePath reports it, with or without a trailing '/'), normalised.
std::string InstalledAssetDir(const std::string& baseDir);

/// "installed" or "build tree".
const char* AssetSourceName(AssetLocation::Source source);

}  // namespace engine
