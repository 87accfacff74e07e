// The build's definitions (version, build-tree folders, the installed data
// folder relative to the binaries) are compile definitions of this file alone,
// so changing one rebuilds only this file.
#include "engine/core/build_info.h"

#include <SDL.h>
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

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

namespace {

/// The GNU build id among the notes of the program's own segments (the first
/// object the loader lists), as hex digits.
int ReadBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        // The loader gives the object's base as a number; the notes are read where it mapped them.
        const auto* at = reinterpret_cast<const unsigned char*>(  // NOLINT(performance-no-int-to-ptr)
            info->dlpi_addr + segment.p_vaddr);
        const unsigned char* end = at + segment.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note{};
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3U);
            const unsigned char* next = desc + ((note.n_descsz + 3) & ~3U);
            if (next > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                for (uint32_t b = 0; b < note.n_descsz; ++b) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", desc[b]);
                    id += hex;
                }
                return 1;
            }
            at = next;
        }
    }
    return 1;  // only the program itself, never a library
}

}  // namespace

const std::string& ExecutableBuildId() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(ReadBuildId, &found);
        return found;
    }();
    return id;
}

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
