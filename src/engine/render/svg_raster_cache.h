// SVG art rasterised once per drawn size and kept on disk, so a later start
// reads the pixels back instead of rasterising again. An entry is named by the
// hash of the SVG file's bytes and the pixel size, so an edited picture never
// meets its old pixels. Entries are checked (header, size, checksum) before
// they are used; a bad one is treated as missing and written afresh. The cache
// is only a shortcut: a folder that cannot be read or written costs time,
// never a picture. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

/// An SVG's size as its root tag gives it (width and height, else the
/// viewBox), read from the start of the file without rasterising it.
/// Percentages give nullopt, as does a tag with no positive finite size.
std::optional<Vec2> ParseSvgSize(std::string_view text);

/// A 64-bit hash of bytes, stable across runs and machines.
uint64_t ContentHash(std::string_view bytes);

class SvgRasterCache {
public:
    /// `folder` is created when first written; "" keeps nothing on disk.
    explicit SvgRasterCache(std::string folder = "") : folder(std::move(folder)) {}

    const std::string& Folder() const { return folder; }
    void SetFolder(std::string value) { folder = std::move(value); }

    /// The pixels stored for this SVG text at this size, as a new surface the
    /// caller frees; nullptr when there is no usable entry.
    SDL_Surface* Find(std::string_view svgText, int width, int height) const;
    /// Keeps a copy of `surface` (32 bits a pixel) for this SVG text and size;
    /// false when it could not be written, which is not an error.
    bool Store(std::string_view svgText, const SDL_Surface& surface) const;

    /// The entry's file for this SVG text and size.
    std::string EntryPath(std::string_view svgText, int width, int height) const;

private:
    std::string EntryPath(uint64_t sourceHash, int width, int height) const;
    std::string folder;
};

}  // namespace engine
