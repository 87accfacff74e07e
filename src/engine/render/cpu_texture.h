// A picture in memory that code can read and write pixel by pixel: RGBA, one
// byte a channel, rows stored top first, so pixel (0, 0) is the picture's top
// left corner as it is seen. Pictures from files are outside input: only
// regular files under a size cap, PNG or JPEG, whose header is read and
// checked before anything is decoded. Plain data; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class CpuTexture {
public:
    static constexpr int MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = 64LL * 1024 * 1024;
    static constexpr int64_t MAX_FILE_BYTES = 64LL * 1024 * 1024;

    struct Header {
        enum class Format { Png, Jpeg } format = Format::Png;
        int width = 0;
        int height = 0;
    };

    /// A transparent picture; nullptr for a side of 0 or less, or beyond the caps.
    static std::unique_ptr<CpuTexture> Create(int width, int height);
    /// The size a PNG or JPEG declares, read without decoding; false with
    /// `error` for anything else, a truncated header, or a size beyond the caps.
    static bool ReadHeader(std::span<const uint8_t> bytes, Header& header, std::string& error);
    /// Decodes PNG or JPEG bytes; nullptr with `error` on any failure.
    static std::unique_ptr<CpuTexture> Decode(std::span<const uint8_t> bytes, std::string& error);
    /// Reads and decodes a regular file; nullptr with `error` naming the problem.
    static std::unique_ptr<CpuTexture> LoadFile(const std::string& path, std::string& error);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Transparent black outside the picture.
    Color GetPixel(int x, int y) const;
    /// Ignored outside the picture.
    void SetPixel(int x, int y, Color color);
    /// Bilinear between the four nearest pixel centres; (0, 0) is the top left
    /// corner, (1, 1) the bottom right; coordinates are clamped to the edges.
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<uint8_t>& Rgba() const { return rgba; }
    /// Unique in the process, so a cache can tell pictures apart after one is freed.
    uint64_t Id() const { return id; }
    /// Changes with every pixel written, so a cache knows when to upload again.
    uint64_t Version() const { return version; }

    /// Writes a PNG through a temporary file in the same folder, renamed over
    /// `path` only when complete, so a failure keeps the old file.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    CpuTexture(int width, int height)
        : width(width), height(height), rgba(static_cast<size_t>(width) * height * 4), id(++lastId) {}

    static inline uint64_t lastId = 0;

    int width;
    int height;
    std::vector<uint8_t> rgba;
    uint64_t id;
    uint64_t version = 0;
};

}  // namespace engine
