// Pictures as renderer textures. SVG art is rasterised at the pixel size it is
// drawn at, so it stays sharp at any resolution; sizes are rounded to steps of
// about 12 % so a slowly changing scale does not rasterise every frame. PNG and
// JPEG load as they are. Owned by the render system; main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "engine/math.h"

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
    /// Drops every texture, for example after the renderer was recreated.
    void Clear();
    /// Drops every texture and makes new ones with `value` from now on.
    void SetRenderer(SDL_Renderer* value) {
        Clear();
        renderer = value;
    }
    size_t Size() const { return textures.size(); }

    /// The size the cache rasterises at for a requested size.
    static int RoundedSize(int pixels);

private:
    SDL_Surface* Load(const std::string& file, int width, int height);
    void ReportOnce(const std::string& assetPath, const std::string& why);

    SDL_Renderer* renderer;
    std::function<std::string(const std::string&)> resolve;
    std::map<std::string, Vec2> natural;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures;
    std::set<std::string> reported;
};

}  // namespace engine
