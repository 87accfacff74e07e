// The on-disk cache of rasterised SVG art, and the small readers it shares
// with the texture cache.
#include "engine/render/svg_raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/file_io.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

/// The quoted value of the first attribute `name` of a tag, found as
/// whitespace, the name, optional spaces, '=', optional spaces and a quote;
/// nullopt when the tag has none.
std::optional<std::string_view> AttributeValue(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        size_t begin = i + 1;
        size_t end = tag.find_first_of("\"'", begin);
        if (end == std::string_view::npos) continue;
        return tag.substr(begin, end - begin);
    }
    return std::nullopt;
}

/// The number at `index` in a list separated by spaces or commas; a number
/// may end in a unit ("12px" is 12), but nothing after it is read; 0 when
/// there is none.
float NumberAt(std::string_view list, int index) {
    size_t i = 0;
    float value = 0;
    for (int n = 0; n <= index; ++n) {
        while (i < list.size() && (IsSpace(list[i]) || list[i] == ',')) ++i;
        if (i < list.size() && list[i] == '+') ++i;
        const char* begin = list.data() + i;
        auto [end, error] = std::from_chars(begin, list.data() + list.size(), value);
        if (error != std::errc() || end == begin || !std::isfinite(value)) return 0;
        i = static_cast<size_t>(end - list.data());
    }
    return value;
}

float Attribute(std::string_view tag, std::string_view name, int index = 0) {
    auto value = AttributeValue(tag, name);
    return value ? NumberAt(*value, index) : 0;
}

// An entry: this header, then width * height pixels of 4 bytes, row after row.
constexpr std::array<char, 8> MAGIC{'C', 'S', 'V', 'G', 'P', 'X', '\r', '\n'};
constexpr uint32_t FORMAT_VERSION = 1;

struct EntryHeader {
    std::array<char, 8> magic = MAGIC;
    uint32_t version = FORMAT_VERSION;
    uint32_t rasteriser = 0;  // the SDL_image version that drew it
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelFormat = 0;
    uint32_t unused = 0;
    uint64_t sourceHash = 0;
    uint64_t pixelHash = 0;
};
static_assert(sizeof(EntryHeader) == 48);

uint32_t RasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return (uint32_t{v->major} << 16) | (uint32_t{v->minor} << 8) | uint32_t{v->patch};
}

uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

/// Hashes the pixels of a 32-bit surface row by row, without its padding.
uint64_t PixelHash(const SDL_Surface& surface) {
    const size_t rowBytes = static_cast<size_t>(surface.w) * 4;
    uint64_t hash = 0;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const char*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
        hash = Mix(hash ^ ContentHash({row, rowBytes}));
    }
    return hash;
}

}  // namespace

std::optional<Vec2> ParseSvgSize(std::string_view text) {
    size_t start = text.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(start, end - start);
    if (tag.find('%') != std::string_view::npos) return std::nullopt;
    float w = Attribute(tag, "width");
    float h = Attribute(tag, "height");
    if (w <= 0 || h <= 0) {
        w = Attribute(tag, "viewBox", 2);
        h = Attribute(tag, "viewBox", 3);
    }
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return std::nullopt;
    return Vec2{std::ceil(w), std::ceil(h)};
}

uint64_t ContentHash(std::string_view bytes) {
    constexpr uint64_t K1 = 0x87c37b91114253d5ULL;
    constexpr uint64_t K2 = 0x4cf5ad432745937fULL;
    uint64_t hash = 0x9e3779b97f4a7c15ULL ^ (bytes.size() * K2);
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash ^= Rotl(word * K1, 31) * K2;
        hash = Rotl(hash, 27) * 5 + 0x52dce729;
    }
    uint64_t tail = 0;
    for (size_t n = 0; i + n < bytes.size(); ++n) {
        tail |= uint64_t{static_cast<unsigned char>(bytes[i + n])} << (8 * n);
    }
    hash ^= Rotl(tail * K1, 31) * K2;
    return Mix(hash);
}

std::string SvgRasterCache::EntryPath(std::string_view svgText, int width, int height) const {
    return EntryPath(ContentHash(svgText), width, height);
}

std::string SvgRasterCache::EntryPath(uint64_t sourceHash, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "svg-%016llx-%dx%d.pixels", static_cast<unsigned long long>(sourceHash), width,
                  height);
    return (fs::path(folder) / name).string();
}

SDL_Surface* SvgRasterCache::Find(std::string_view svgText, int width, int height) const {
    if (folder.empty() || width <= 0 || height <= 0) return nullptr;
    const uint64_t sourceHash = ContentHash(svgText);
    // Read with plain calls, the pixels straight into the surface in one piece:
    // an entry is hundreds of kilobytes, which a buffered reader copies twice.
    const int fd = ::open(EntryPath(sourceHash, width, height).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FdCloser closer(fd);
    EntryHeader header;
    if (!ReadExactly(fd, &header, sizeof header)) return nullptr;
    if (header.magic != MAGIC || header.version != FORMAT_VERSION || header.rasteriser != RasteriserVersion() ||
        header.width != static_cast<uint32_t>(width) || header.height != static_cast<uint32_t>(height) ||
        header.sourceHash != sourceHash || SDL_BITSPERPIXEL(header.pixelFormat) != 32 ||
        SDL_BYTESPERPIXEL(header.pixelFormat) != 4) {
        return nullptr;
    }
    // Exactly the pixels and nothing more: a cut-off or overlong file is not trusted.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    struct stat info {};
    if (::fstat(fd, &info) != 0 ||
        static_cast<size_t>(info.st_size) != sizeof header + rowBytes * static_cast<size_t>(height)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, header.pixelFormat);
    if (surface == nullptr) return nullptr;
    bool read = true;
    if (static_cast<size_t>(surface->pitch) == rowBytes) {
        read = ReadExactly(fd, surface->pixels, rowBytes * static_cast<size_t>(height));
    } else {
        for (int y = 0; y < height && read; ++y) {
            read = ReadExactly(fd, static_cast<char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                               rowBytes);
        }
    }
    if (!read || PixelHash(*surface) != header.pixelHash) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool SvgRasterCache::Store(std::string_view svgText, const SDL_Surface& surface) const {
    if (folder.empty() || surface.format == nullptr || surface.format->BytesPerPixel != 4 || surface.w <= 0 ||
        surface.h <= 0) {
        return false;
    }
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    EntryHeader header;
    header.rasteriser = RasteriserVersion();
    header.width = static_cast<uint32_t>(surface.w);
    header.height = static_cast<uint32_t>(surface.h);
    header.pixelFormat = surface.format->format;
    header.sourceHash = ContentHash(svgText);
    header.pixelHash = PixelHash(surface);
    // Replaced whole, so a reader sees a whole entry or none, even with two games starting at once.
    return ReplaceFile(EntryPath(header.sourceHash, surface.w, surface.h), [&](std::FILE* out) {
        bool written = std::fwrite(&header, sizeof header, 1, out) == 1;
        const size_t rowBytes = static_cast<size_t>(surface.w) * 4;
        for (int y = 0; y < surface.h && written; ++y) {
            const auto* row = static_cast<const char*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
            written = std::fwrite(row, 1, rowBytes, out) == rowBytes;
        }
        return written;
    });
}

}  // namespace engine
