/*
 * Loads, edits, samples and saves pictures held as RGBA bytes in memory. A file passes through
 * LoadFile, which checks its kind and size, then Decode, which has ReadHeader check the declared
 * format and dimensions before SDL_image may allocate for them. The decoded pixels are converted
 * to RGBA and copied into a texture from Create, which applies the size limits again. Writing
 * pixels raises the version number that caches compare, and SavePng works on the stored bytes
 * directly.
 */
#include "engine/render/cpu_texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Clamps to 0..1 before scaling, and turns NaN into 0, since converting an out-of-range float to a
// byte is undefined. For example, 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround((std::isnan(v) ? 0 : v < 0 ? 0 : v > 1 ? 1 : v) * 255));
}

// Big-endian reads, as both PNG and JPEG store their numbers. Neither checks bounds: the caller
// makes sure that the bytes are there.
uint32_t Be16(std::span<const uint8_t> b, size_t at) { return uint32_t{b[at]} << 8 | b[at + 1]; }
uint32_t Be32(std::span<const uint8_t> b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// Takes 64-bit sizes so that a PNG's full 32-bit values arrive without turning negative. The sides
// are tested before the product: 8192 x 8192 is exactly the pixel limit and passes, while 16384 x
// 16384 has allowed sides but too many pixels.
bool CheckSize(int64_t width, int64_t height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the picture declares an empty size";
        return false;
    }
    if (width > CpuTexture::MAX_SIDE || height > CpuTexture::MAX_SIDE || width * height > CpuTexture::MAX_PIXELS) {
        error = "the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than " + std::to_string(CpuTexture::MAX_SIDE) + " a side or " +
                std::to_string(CpuTexture::MAX_PIXELS / (int64_t{1024} * 1024)) + " Mpx";
        return false;
    }
    return true;
}

// The JPEG frame header: the first start-of-frame marker among the segments.
bool ReadJpegSize(std::span<const uint8_t> b, int64_t& width, int64_t& height) {
    // Starts just after the two-byte start-of-image marker that ReadHeader has matched.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to skip.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // end, or scan data before any frame
        uint32_t length = Be16(b, at + 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return false;
        // Start-of-frame markers fill C0 to CF except C4, C8 and CC, which carry other things.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height and width end nine bytes after the marker's start, and the segment needs
            // a length of at least 7 to hold them.
            if (at + 9 > b.size() || length < 7) return false;
            height = Be16(b, at + 5);
            width = Be16(b, at + 7);
            return true;
        }
        // The length leaves out the two marker bytes. A segment at 2 with length 16 is followed by
        // one at 20.
        at += 2 + length;
    }
    return false;
}

// Whether every chunk of a PNG ends inside the file. libpng reads a chunk's
// declared length through to its checksum even when the file is shorter, so
// a 70-byte file that declares a chunk of 400 MB takes seconds to refuse.
bool PngChunksFit(std::span<const uint8_t> b) {
    // Chunks begin after the eight-byte signature. Each has 12 bytes around its data: length, type
    // and checksum.
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const uint64_t length = Be32(b, at);
        // The loop condition guarantees that this subtraction cannot wrap below zero.
        if (length > b.size() - at - 12) return false;
        const bool end = std::memcmp(b.data() + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (end) return true;
    }
    // Without an IEND chunk, the chunks must fill the file exactly; leftover bytes too few for a
    // chunk count as a failure.
    return at == b.size();
}

}  // namespace

std::unique_ptr<CpuTexture> CpuTexture::Create(int width, int height) {
    std::string ignored;
    if (!CheckSize(width, height, ignored)) return nullptr;
    return std::unique_ptr<CpuTexture>(new CpuTexture(width, height));
}

bool CpuTexture::ReadHeader(std::span<const uint8_t> bytes, Header& header, std::string& error) {
    static constexpr uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    int64_t width = 0, height = 0;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG, 8) == 0) {
        // The 24 bytes are the signature, the first chunk's length and type, and the width and
        // height at 16 and 20. IHDR must be that first chunk.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
            error = "the PNG header is truncated";
            return false;
        }
        header.format = Header::Format::Png;
        width = Be32(bytes, 16);
        height = Be32(bytes, 20);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        header.format = Header::Format::Jpeg;
        if (!ReadJpegSize(bytes, width, height)) {
            error = "the JPEG header is truncated or has no frame";
            return false;
        }
    } else {
        error = "not a PNG or JPEG picture";
        return false;
    }
    if (!CheckSize(width, height, error)) return false;
    // CheckSize has limited both sides, so narrowing them to int loses nothing.
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    return true;
}

std::unique_ptr<CpuTexture> CpuTexture::Decode(std::span<const uint8_t> bytes, std::string& error) {
    Header header;
    if (!ReadHeader(bytes, header, error)) return nullptr;
    if (header.format == Header::Format::Png && !PngChunksFit(bytes)) {
        error = "cannot decode the picture: a PNG chunk runs past the end of the file";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decoded as the format whose header was checked. SDL_image's own guess
    // (which a type name only hints at) would take a JPEG that holds "<svg"
    // for an SVG, of whatever size that declares.
    SDL_Surface* decoded = nullptr;
    if (rw != nullptr) {
        decoded = header.format == Header::Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        // The loaders leave the stream open, so it is closed here whether or not decoding worked.
        SDL_RWclose(rw);
    }
    if (decoded == nullptr) {
        error = std::string("cannot decode the picture: ") + IMG_GetError();
        return nullptr;
    }
    // Files decode to various pixel layouts; this gives R, G, B, A in byte order, as the texture
    // stores them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<CpuTexture> texture = Create(rgba->w, rgba->h);
    if (texture != nullptr) {
        const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
        // One step covers the whole copy, so a decoded picture starts at version 1 and a blank one
        // at 0.
        ++texture->version;
        for (int y = 0; y < rgba->h; ++y) {
            // Copied row by row because SDL may pad its rows: pitch is the distance between them
            // in bytes, while the texture's rows are packed.
            std::memcpy(texture->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                        pixels + static_cast<ptrdiff_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
        }
    } else {
        error = "the decoded picture has an unusable size";
    }
    SDL_FreeSurface(rgba);
    return texture;
}

std::unique_ptr<CpuTexture> CpuTexture::LoadFile(const std::string& path, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // Checked before opening, since opening a pipe could block. The size limit below likewise
    // comes before the buffer is allocated.
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return nullptr;
    }
    if (info.st_size > MAX_FILE_BYTES) {
        error = "the file is larger than " + std::to_string(MAX_FILE_BYTES / (int64_t{1024} * 1024)) + " MiB";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read the file";
        return nullptr;
    }
    return Decode(bytes, error);
}

Color CpuTexture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void CpuTexture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    ++version;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

Color CpuTexture::GetPixelBilinear(float u, float v) const {
    auto clamp = [](float t, int size) {
        // Pixel centres lie at half steps. With a width of 4, u = 0.5 gives 1.5, halfway between
        // pixels 1 and 2. NaN becomes 0, because it could not be converted to an index.
        float p = t * static_cast<float>(size) - 0.5f;
        float top = static_cast<float>(size - 1);
        return std::isnan(p) ? 0 : p < 0 ? 0 : p > top ? top : p;
    };
    float px = clamp(u, width), py = clamp(v, height);
    int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
    // At the right and bottom edges the neighbour is the pixel itself, so nothing outside the
    // picture is mixed in.
    int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    float fx = px - static_cast<float>(x0), fy = py - static_cast<float>(y0);
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    // Blends along x in both rows, then between the rows along y.
    return mix(mix(GetPixel(x0, y0), GetPixel(x1, y0), fx), mix(GetPixel(x0, y1), GetPixel(x1, y1), fx), fy);
}

bool CpuTexture::SavePng(const std::string& path, std::string& error) const {
    // The surface borrows the texture's bytes without copying them, and freeing it leaves them in
    // place. The cast is needed because SDL takes a non-const pointer, although saving just reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".part";
    int written = IMG_SavePNG(surface, temporary.c_str());
    SDL_FreeSurface(surface);
    if (written != 0) {
        error = std::string("cannot write ") + temporary.string() + ": " + IMG_GetError();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    // The PNG writer does not report a short write on every path: check that
    // the whole file reached the disk before it replaces the old one.
    FILE* f = std::fopen(temporary.c_str(), "rb");
    bool synced = f != nullptr && std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) > 8;
    if (f != nullptr) std::fclose(f);
    std::error_code ec;
    if (!synced) {
        error = "cannot write " + temporary.string() + ": the file is incomplete";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        // The message is built before the removal below reuses ec.
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
