// Pictures as renderer textures. SVG art is rasterised at the pixel size it is
// drawn at, so it stays sharp at any resolution; sizes are rounded to steps of
// about 12 % so a slowly changing scale does not rasterise every frame. PNG and
// JPEG load as they are. Owned by the render system; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "engine/core/math.h"
#include "engine/render/cpu_texture.h"
#include "engine/render/svg_raster_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    /// `resolve` maps an asset path to a file path, "" when there is no such file.
    TextureCache(SDL_Renderer* renderer, std::function<std::string(const std::string&)> resolve);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The picture's own size in pixels (an SVG's viewBox size); nullopt when
    /// it cannot be read, reported once per path.
    std::optional<Vec2> NaturalSize(const std::string& assetPath);
    /// A texture of about this size, owned by the cache; nullptr when the
    /// picture cannot be read.
    SDL_Texture* Get(const std::string& assetPath, int pixelWidth, int pixelHeight);
    /// The picture as a renderer texture, uploaded again when its pixels
    /// changed; nullptr when the renderer refuses. Owned by the cache, which
    /// frees it once the picture is gone.
    SDL_Texture* GetRuntime(const std::shared_ptr<const CpuTexture>& picture);
    /// Whether every pixel of a texture from Get is opaque, so it can be drawn
    /// without blending when it is not faded.
    bool IsOpaque(const SDL_Texture* texture) const { return opaque.count(texture) > 0; }
    /// An opaque texture from Get scaled once to exactly `width` x `height` by
    /// the software renderer's own nearest-pixel scaling, so that drawing it at
    /// that size copies rows instead of picking every pixel again; `texture`
    /// itself for any other renderer, at its own size, or when no copy can be
    /// made. Kept while the cache keeps `texture`.
    SDL_Texture* AtDrawnSize(SDL_Texture* texture, int width, int height);
    /// Drops every texture, for example after the renderer was recreated.
    void Clear();
    /// Drops every texture and makes new ones with `value` from now on.
    void SetRenderer(SDL_Renderer* value);
    size_t Size() const { return textures.size(); }
    /// Where rasterised SVG art is kept between runs; "" (the default) keeps
    /// none. Changes only what is drawn from now on.
    void SetDiskCacheFolder(std::string folder) { disk.SetFolder(std::move(folder)); }
    const std::string& DiskCacheFolder() const { return disk.Folder(); }

    /// The size the cache rasterises at for a requested size.
    static int RoundedSize(int pixels);

private:
    SDL_Surface* Load(const std::string& file, int width, int height);
    /// An SVG file's text, read once and kept until Clear; nullptr when it cannot be read.
    const std::string* SvgText(const std::string& file);
    static bool FullyOpaque(SDL_Surface* surface);
    void ReportOnce(const std::string& assetPath, const std::string& why);

    SDL_Renderer* renderer;
    uint32_t drawFormat;  // what a software renderer draws into; 0 for any other renderer
    std::function<std::string(const std::string&)> resolve;
    std::map<std::string, Vec2> natural;
    std::map<std::string, std::string, std::less<>> svgTexts;  // by file path
    /// Orders (path, width, height) keys by a view of the path, so a lookup by
    /// string_view allocates nothing; std::less<> would compare a string with
    /// a string_view through tuple's <=>, which clang 14 rejects.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
        template <class K>
        static std::tuple<std::string_view, int, int> View(const K& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        }
    };
    std::map<std::tuple<std::string, int, int>, SDL_Texture*, KeyLess> textures;
    std::unordered_set<const SDL_Texture*> opaque;
    /// Copies of opaque textures at the sizes they were drawn at (nullptr: none could be made).
    std::map<std::tuple<const SDL_Texture*, int, int>, SDL_Texture*> drawnSizes;
    void DropDrawnSizes();
    std::set<std::string> reported;
    struct Uploaded {
        std::weak_ptr<const CpuTexture> picture;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    std::map<uint64_t, Uploaded> runtime;
    SvgRasterCache disk;
};

}  // namespace engine
