// The sprites of one sprite sheet among the app's assets, handed out by index.
// A sheet is two files under assets/: ROUTE.json names the picture and lists
// the sprites in order, and the picture itself (PNG):
//
//   { "image": "gallery.png",
//     "sprites": [ { "name": "boat", "rect": [0, 0, 32, 16], "pivot": [0.5, 0.5] } ] }
//
// "image" is relative to the JSON file's folder; "rect" is x, y, width, height
// in pixels from the picture's top left corner and must lie inside it; "pivot"
// (optional, default the centre) is a fraction of the rectangle, 0, 0 its
// bottom left. A broken sheet is logged as file: /json/pointer: message and
// gives an empty collection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/runtime_sprite.h"

class SpriteCollection {
public:
    /// Loads ROUTE.json below the world's asset folders.
    explicit SpriteCollection(const std::string& resourceRoute);
    /// Loads a sheet from a JSON file given by its path (tools and tests).
    static SpriteCollection FromFile(const std::string& jsonPath, const std::string& shownName);

    /// nullopt for an index below 0 or not below GetCount().
    std::optional<engine::RuntimeSprite> GetAt(int index) const;
    int GetCount() const { return static_cast<int>(sprites.size()); }
    /// The message of a failed load, "" after a good one.
    const std::string& LoadError() const { return loadError; }

private:
    SpriteCollection() = default;
    void Load(const std::string& jsonPath, const std::string& shownName);

    std::vector<engine::RuntimeSprite> sprites;
    std::string loadError;
};
