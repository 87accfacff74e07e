// Tools for pictures made or loaded at run time: load a photo upright, save as
// PNG, resample a window of one picture into another, wrap one as a sprite.
// Pixel (0, 0) is the top left corner as the picture is seen (see
// engine/render/cpu_texture.h); the orientation table below is written for
// that corner. Nothing here throws; failures are logged and answer nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/cpu_texture.h"
#include "engine/render/runtime_sprite.h"
#include "widgets/exif_orientation.h"

class ZorvikTextureTools {
public:
    /// The whole picture as a sprite with `pivot`; nullopt for no picture.
    static std::optional<engine::RuntimeSprite> TextureToSprite(std::shared_ptr<const engine::CpuTexture> texture,
                                                                engine::Vec2 pivot);
    /// False (logged) for no picture or when the file cannot be written; a
    /// failed save keeps the old file.
    static bool SaveTextureAsPng(const engine::CpuTexture* source, const std::string& filePath);
    /// A width x height picture showing the window [uMin, uMax] x [vMin, vMax]
    /// of `source` (v from the top), `background` where the window leaves it.
    /// A side of 1 samples the window's centre on that axis. nullptr for no
    /// source or a size the textures refuse.
    static std::unique_ptr<engine::CpuTexture> CreateTexture(int width, int height, const engine::CpuTexture* source,
                                                             engine::Color background, float uMin, float uMax,
                                                             float vMin, float vMax);
    /// The picture in a PNG or JPEG file turned upright by `orientation`;
    /// nullptr (logged, naming the file) for a missing, unreadable, oversized
    /// or broken file. An orientation outside 0..8 reads as normal, with a warning.
    static std::unique_ptr<engine::CpuTexture> LoadTexture(
        const std::string& filePath, ExifOrientation orientation = ExifOrientation::ORIENTATION_NORMAL);
    /// `source` turned as `orientation` says; a copy for normal and undefined.
    static std::unique_ptr<engine::CpuTexture> ApplyOrientation(const engine::CpuTexture& source,
                                                                ExifOrientation orientation);
};
