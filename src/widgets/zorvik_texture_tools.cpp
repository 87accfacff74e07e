/*
 * Makes, turns, loads and saves pictures held in memory. CreateTexture and ApplyOrientation each
 * allocate a new picture and walk its pixels, working out for each one where in the source it
 * comes from, so every target pixel is set once and the source is left unchanged. LoadTexture
 * decodes a file and passes it through ApplyOrientation only when a turn is needed. No state is
 * kept between calls.
 */
#include "widgets/zorvik_texture_tools.h"

#include <sys/stat.h>

#include "engine/core/log.h"

using engine::Color;
using engine::CpuTexture;

std::optional<engine::RuntimeSprite> ZorvikTextureTools::TextureToSprite(std::shared_ptr<const CpuTexture> texture,
                                                                         engine::Vec2 pivot) {
    if (texture == nullptr) return std::nullopt;
    // The size has to be read before the return below moves `texture` away.
    engine::Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return engine::RuntimeSprite{std::move(texture), rect, pivot, ""};
}

bool ZorvikTextureTools::SaveTextureAsPng(const CpuTexture* source, const std::string& filePath) {
    if (source == nullptr) {
        engine::Log::Warning("SaveTextureAsPng: no picture to save as " + filePath);
        return false;
    }
    std::string error;
    if (source->SavePng(filePath, error)) return true;
    engine::Log::Error("SaveTextureAsPng: " + error);
    return false;
}

std::unique_ptr<CpuTexture> ZorvikTextureTools::CreateTexture(int width, int height, const CpuTexture* source,
                                                              Color background, float uMin, float uMax, float vMin,
                                                              float vMax) {
    if (source == nullptr) return nullptr;
    std::unique_ptr<CpuTexture> out = CpuTexture::Create(width, height);
    if (out == nullptr) {
        engine::Log::Warning("CreateTexture: no picture of " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    // Spreads the samples so that the first and last fall exactly on the window's ends: 5 samples
    // over 0 to 1 give 0, 0.25, 0.5, 0.75 and 1. With low above high the picture comes out
    // mirrored. A size of 1 is handled apart because size - 1 would divide by zero.
    auto along = [](int i, int size, float low, float high) {
        if (size == 1) return (low + high) / 2;
        return (high - low) * static_cast<float>(i) / static_cast<float>(size - 1) + low;
    };
    for (int y = 0; y < height; ++y) {
        float v = along(y, height, vMin, vMax);
        for (int x = 0; x < width; ++x) {
            float u = along(x, width, uMin, uMax);
            // The bounds are inclusive, so a full 0 to 1 window has no background at its edges. A
            // width of 5 over -0.5 to 1.5 samples -0.5, 0, 0.5, 1 and 1.5, and only the first and
            // last columns take the background.
            bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
            out->SetPixel(x, y, inside ? source->GetPixelBilinear(u, v) : background);
        }
    }
    return out;
}

std::unique_ptr<CpuTexture> ZorvikTextureTools::ApplyOrientation(const CpuTexture& source,
                                                                 ExifOrientation orientation) {
    const int value = static_cast<int>(orientation);
    // These four exchange the axes, so a 40 x 30 source makes a 30 x 40 target.
    const bool swaps = value >= 5 && value <= 8;
    const int w = swaps ? source.Height() : source.Width();
    const int h = swaps ? source.Width() : source.Height();
    std::unique_ptr<CpuTexture> out = CpuTexture::Create(w, h);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The source pixel for target (x, y); w and h are the target's.
            int sx = x, sy = y;
            // For a 3 x 2 source and ORIENTATION_ROTATE_90 the target is 2 x 3, and its (0, 0)
            // takes source (0, 1): the bottom left corner moves to the top left, a clockwise turn.
            switch (orientation) {
                case ExifOrientation::ORIENTATION_FLIP_HORIZONTAL: sx = w - 1 - x; break;
                case ExifOrientation::ORIENTATION_ROTATE_180: sx = w - 1 - x, sy = h - 1 - y; break;
                case ExifOrientation::ORIENTATION_FLIP_VERTICAL: sy = h - 1 - y; break;
                case ExifOrientation::ORIENTATION_TRANSPOSE: sx = y, sy = x; break;
                case ExifOrientation::ORIENTATION_ROTATE_90: sx = y, sy = w - 1 - x; break;
                case ExifOrientation::ORIENTATION_TRANSVERSE: sx = h - 1 - y, sy = w - 1 - x; break;
                case ExifOrientation::ORIENTATION_ROTATE_270: sx = h - 1 - y, sy = x; break;
                default: break;
            }
            out->SetPixel(x, y, source.GetPixel(sx, sy));
        }
    }
    return out;
}

std::unique_ptr<CpuTexture> ZorvikTextureTools::LoadTexture(const std::string& filePath, ExifOrientation orientation) {
    struct stat info {};
    // An empty path or one that stat cannot find answers nullptr without a log line; a file that
    // is found but does not load is logged below.
    if (filePath.empty() || stat(filePath.c_str(), &info) != 0) return nullptr;
    std::string error;
    std::unique_ptr<CpuTexture> loaded = CpuTexture::LoadFile(filePath, error);
    if (loaded == nullptr) {
        engine::Log::Error("LoadTexture: " + filePath + ": " + error);
        return nullptr;
    }
    const int value = static_cast<int>(orientation);
    if (value < 0 || value > 8) {
        engine::Log::Warning("LoadTexture: " + filePath + ": orientation " + std::to_string(value) +
                             " is not an EXIF orientation; shown as stored");
        return loaded;
    }
    // Undefined and normal need no turn, so the loaded picture is returned without the copy
    // ApplyOrientation would make.
    if (value <= 1) return loaded;
    return ApplyOrientation(*loaded, orientation);
}
