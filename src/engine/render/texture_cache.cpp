// Loading and caching textures.
#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/render/svg_raster_cache.h"

namespace engine {

namespace {

constexpr int MAX_TEXTURE_SIZE = 4096;
// The longest side an SVG may declare. Its size sets how large it is drawn,
// and a picture drawn many times the screen's size costs the renderer
// gigabytes; a larger one is drawn as if it declared this.
constexpr float MAX_SVG_SIZE = 2048;
constexpr double SIZE_STEP = 1.125;
// How far into an SVG file its root tag is looked for.
constexpr size_t SVG_HEAD_BYTES = 4096;
// Copies at drawn sizes kept at most; past it they are all made again as
// drawn, so a camera that keeps zooming does not pile them up.
constexpr size_t MAX_DRAWN_SIZES = 64;

bool IsSvg(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0; }

/// The pixel format a software renderer draws into, 0 for any other renderer.
Uint32 SoftwareDrawFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return 0;
    if ((info.flags & SDL_RENDERER_SOFTWARE) == 0 || info.num_texture_formats == 0) return 0;
    return info.texture_formats[0];
}

/// The surface in `format` when it holds 32-bit pixels with alpha in another
/// order of channels (the rasteriser's RGBA, say); otherwise the surface itself.
/// A software renderer converts a texture's pixels on every draw unless they
/// are in the format it draws into; converted once here, an opaque picture
/// drawn at its size is a plain copy. Frees `surface` when it returns another.
SDL_Surface* InFormat(SDL_Surface* surface, Uint32 format) {
    if (format == 0 || surface->format->format == format || surface->format->BytesPerPixel != 4 ||
        surface->format->Amask == 0 || !SDL_ISPIXELFORMAT_ALPHA(format) || SDL_BITSPERPIXEL(format) != 32) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    if (converted == nullptr) return surface;  // drawn as it is, converted at each draw
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::function<std::string(const std::string&)> resolve)
    : renderer(renderer), drawFormat(SoftwareDrawFormat(renderer)), resolve(std::move(resolve)) {}

void TextureCache::SetRenderer(SDL_Renderer* value) {
    Clear();
    renderer = value;
    drawFormat = SoftwareDrawFormat(value);
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::DropDrawnSizes() {
    for (auto& [key, texture] : drawnSizes) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    drawnSizes.clear();
}

void TextureCache::Clear() {
    DropDrawnSizes();
    for (auto& [key, texture] : textures) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    textures.clear();
    opaque.clear();
    svgTexts.clear();
    for (auto& [id, uploaded] : runtime) {
        if (uploaded.texture != nullptr) SDL_DestroyTexture(uploaded.texture);
    }
    runtime.clear();
}

bool TextureCache::FullyOpaque(SDL_Surface* surface) {
    if (surface == nullptr || surface->format == nullptr) return false;
    if (surface->format->Amask == 0) return true;
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaqueSoFar = true;
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h && opaqueSoFar; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * bytes, static_cast<size_t>(std::min(bytes, 4)));
            if ((pixel & surface->format->Amask) != surface->format->Amask) {
                opaqueSoFar = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaqueSoFar;
}

SDL_Texture* TextureCache::GetRuntime(const std::shared_ptr<const CpuTexture>& picture) {
    if (picture == nullptr || renderer == nullptr) return nullptr;
    // Pictures that nobody holds any more give their textures back.
    std::erase_if(runtime, [](auto& entry) {
        if (!entry.second.picture.expired()) return false;
        if (entry.second.texture != nullptr) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
    Uploaded& slot = runtime[picture->Id()];
    if (slot.texture != nullptr && slot.version == picture->Version()) return slot.texture;
    if (slot.texture == nullptr) {
        slot.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->Width(),
                                         picture->Height());
        if (slot.texture == nullptr) {
            ReportOnce("a picture made at run time", SDL_GetError());
            runtime.erase(picture->Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(slot.texture, nullptr, picture->Rgba().data(), picture->Width() * 4);
    slot.picture = picture;
    slot.version = picture->Version();
    return slot.texture;
}

SDL_Texture* TextureCache::AtDrawnSize(SDL_Texture* texture, int width, int height) {
    if (drawFormat == 0 || texture == nullptr || width <= 0 || height <= 0 || !IsOpaque(texture)) return texture;
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || format != drawFormat ||
        (w == width && h == height)) {
        return texture;
    }
    const auto key = std::make_tuple(static_cast<const SDL_Texture*>(texture), width, height);
    if (auto it = drawnSizes.find(key); it != drawnSizes.end()) return it->second != nullptr ? it->second : texture;
    if (drawnSizes.size() >= MAX_DRAWN_SIZES) DropDrawnSizes();

    SDL_Texture* scaled = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (scaled != nullptr) {
        // Drawn as a covering tile is: unblended, untinted, nearest pixel.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_GetTextureScaleMode(texture, &scale);
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        bool made =
            SDL_SetRenderTarget(renderer, scaled) == 0 && SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0;
        SDL_SetRenderTarget(renderer, target);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureScaleMode(texture, scale);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        if (made) {
            opaque.insert(scaled);
        } else {
            SDL_DestroyTexture(scaled);
            scaled = nullptr;
        }
    }
    drawnSizes[key] = scaled;
    return scaled != nullptr ? scaled : texture;
}

int TextureCache::RoundedSize(int pixels) {
    if (pixels <= 1) return 1;
    double steps = std::ceil(std::log(static_cast<double>(pixels)) / std::log(SIZE_STEP) - 1e-9);
    int rounded = static_cast<int>(std::lround(std::pow(SIZE_STEP, steps)));
    return std::clamp(std::max(rounded, pixels), 1, MAX_TEXTURE_SIZE);
}

void TextureCache::ReportOnce(const std::string& assetPath, const std::string& why) {
    if (reported.insert(assetPath).second) Log::Error("cannot draw " + assetPath + ": " + why);
}

SDL_Surface* TextureCache::Load(const std::string& file, int width, int height) {
    if (IsSvg(file) && width > 0 && height > 0) {
        const std::string* text = SvgText(file);
        if (text == nullptr) {
            SDL_SetError("cannot read %s", file.c_str());
            return nullptr;
        }
        if (SDL_Surface* kept = disk.Find(*text, width, height)) return kept;
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        if (rw == nullptr) return nullptr;
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        if (surface != nullptr) disk.Store(*text, *surface);
        return surface;
    }
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return nullptr;
    return IMG_Load_RW(rw, 1);
}

const std::string* TextureCache::SvgText(const std::string& file) {
    if (auto it = svgTexts.find(file); it != svgTexts.end()) return &it->second;
    std::optional<std::string> text = ReadFile(file);
    if (!text) return nullptr;
    return &svgTexts.emplace(file, std::move(*text)).first->second;
}

std::optional<Vec2> TextureCache::NaturalSize(const std::string& assetPath) {
    if (auto it = natural.find(assetPath); it != natural.end()) return it->second;
    if (reported.contains(assetPath)) return std::nullopt;
    std::string file = resolve(assetPath);
    if (file.empty()) {
        ReportOnce(assetPath, "no such file");
        return std::nullopt;
    }
    if (IsSvg(file)) {
        // Never rasterised at its declared size just to learn it: that size is the file's to claim.
        // Its size is in the root tag at the start of the file; the text is
        // kept, as rasterising it at its drawn size reads it next.
        const std::string* svg = SvgText(file);
        auto size = svg != nullptr ? ParseSvgSize(std::string_view(*svg).substr(0, SVG_HEAD_BYTES)) : std::nullopt;
        if (!size) {
            ReportOnce(assetPath, "its <svg> tag gives no size in pixels (width and height, or a viewBox)");
            return std::nullopt;
        }
        float longest = std::max(size->x, size->y);
        if (longest > MAX_SVG_SIZE) {
            Vec2 capped{std::max(1.0f, std::round(size->x * MAX_SVG_SIZE / longest)),
                        std::max(1.0f, std::round(size->y * MAX_SVG_SIZE / longest))};
            char text[160];
            std::snprintf(text, sizeof text, " declares %.0f x %.0f pixels, more than %.0f; drawn as %.0f x %.0f",
                          size->x, size->y, MAX_SVG_SIZE, capped.x, capped.y);
            Log::Warning(assetPath + text);
            size = capped;
        }
        return natural[assetPath] = *size;
    }
    SDL_Surface* surface = Load(file, 0, 0);
    if (surface == nullptr) {
        ReportOnce(assetPath, IMG_GetError());
        return std::nullopt;
    }
    Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    natural[assetPath] = size;
    return size;
}

SDL_Texture* TextureCache::Get(const std::string& assetPath, int pixelWidth, int pixelHeight) {
    auto size = NaturalSize(assetPath);
    if (!size) return nullptr;
    int w = 0;
    int h = 0;
    if (IsSvg(assetPath)) {
        // Keep the picture's aspect; round the longer side.
        bool wide = size->x >= size->y;
        int longSide = RoundedSize(std::max(1, wide ? pixelWidth : pixelHeight));
        float aspect = size->y > 0 ? size->x / size->y : 1;
        w = wide ? longSide : std::max(1, static_cast<int>(std::lround(longSide * aspect)));
        h = wide ? std::max(1, static_cast<int>(std::lround(longSide / aspect))) : longSide;
    }
    // Looked up by a view of the path, so a hit copies nothing.
    if (auto it = textures.find(std::make_tuple(std::string_view(assetPath), w, h)); it != textures.end()) {
        return it->second;
    }

    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = Load(resolve(assetPath), w, h)) {
        bool coversAll = FullyOpaque(surface);
        if (coversAll) surface = InFormat(surface, drawFormat);
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            if (coversAll) opaque.insert(texture);
        }
        SDL_FreeSurface(surface);
    }
    if (texture == nullptr) ReportOnce(assetPath, SDL_GetError());
    textures[std::make_tuple(assetPath, w, h)] = texture;
    return texture;
}

}  // namespace engine
