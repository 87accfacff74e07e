/*
 * Reads a sprite sheet, a JSON list of rectangles plus one picture, into sprites that share a
 * single texture. Both the route constructor and FromFile end in Load, which checks the sheet from
 * the outside in and throws a DataError at the first problem. Load catches that error itself, so
 * callers see an empty collection and a message in LoadError instead of an exception.
 */
#include "widgets/sprite_collection.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::DataError;
using nlohmann::json;

// The pointer names the exact element, such as /sprites/2/rect/3, so that a bad number can be
// found in the sheet.
float Number(const json& v, const std::string& file, const std::string& pointer) {
    if (!v.is_number()) throw DataError(file, pointer, "expected a number, found " + engine::JsonKindName(v));
    return v.get<float>();
}

}  // namespace

SpriteCollection::SpriteCollection(const std::string& resourceRoute) {
    // The route with its extension serves both to look the asset up and to name the sheet in
    // messages; the resolved path is used only for reading.
    std::string shown = resourceRoute + ".json";
    std::string path = engine::World::Current().ResolveAsset(shown);
    if (path.empty()) {
        loadError = shown + ": no such sprite sheet";
        engine::Log::Error(loadError);
        return;
    }
    Load(path, shown);
}

SpriteCollection SpriteCollection::FromFile(const std::string& jsonPath, const std::string& shownName) {
    SpriteCollection collection;
    collection.Load(jsonPath, shownName);
    return collection;
}

void SpriteCollection::Load(const std::string& jsonPath, const std::string& shownName) {
    try {
        std::ifstream in(jsonPath);
        if (!in) throw DataError(shownName, "", "cannot be read");
        // With exceptions turned off, a syntax error comes back as a discarded value, which the
        // next line turns into a DataError like the other failures.
        json sheet = json::parse(in, nullptr, false);
        if (sheet.is_discarded()) throw DataError(shownName, "", "is not valid JSON");
        if (!sheet.is_object()) throw DataError(shownName, "", "expected an object");
        if (!sheet.contains("image") || !sheet["image"].is_string()) {
            throw DataError(shownName, "/image", "expected the picture's file name");
        }
        std::string image = sheet["image"].get<std::string>();
        // The empty test must come first, because front() needs at least one character. Two dots
        // are refused anywhere, so "a..b.png" fails too, while "sub/a.png" passes.
        if (image.empty() || image.find("..") != std::string::npos || image.front() == '/') {
            throw DataError(shownName, "/image", "must name a file beside the sheet");
        }
        std::string imagePath = (std::filesystem::path(jsonPath).parent_path() / image).string();
        std::string error;
        std::shared_ptr<const engine::CpuTexture> texture = engine::CpuTexture::LoadFile(imagePath, error);
        if (texture == nullptr) throw DataError(shownName, "/image", image + ": " + error);
        if (!sheet.contains("sprites") || !sheet["sprites"].is_array()) {
            throw DataError(shownName, "/sprites", "expected a list of sprites");
        }
        // Sprites gather in a local list and reach the member only when the whole sheet has
        // passed.
        std::vector<engine::RuntimeSprite> loaded;
        const json& list = sheet["sprites"];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "/sprites/" + std::to_string(i);
            const json& s = list[i];
            if (!s.is_object()) throw DataError(shownName, at, "expected an object");
            // Unknown keys fail the sheet, so a misspelt "pivto" is reported instead of quietly
            // leaving the pivot at its default.
            for (const auto& [key, value] : s.items()) {
                if (key != "name" && key != "rect" && key != "pivot") {
                    throw DataError(shownName, at + "/" + engine::PointerSegment(key), "unknown field \"" + key + "\"");
                }
            }
            engine::RuntimeSprite sprite;
            sprite.texture = texture;
            if (s.contains("name")) {
                if (!s["name"].is_string()) throw DataError(shownName, at + "/name", "expected a string");
                sprite.name = s["name"].get<std::string>();
            }
            if (!s.contains("rect") || !s["rect"].is_array() || s["rect"].size() != 4) {
                throw DataError(shownName, at + "/rect", "expected [x, y, width, height]");
            }
            float r[4];
            for (size_t k = 0; k < 4; ++k) r[k] = Number(s["rect"][k], shownName, at + "/rect/" + std::to_string(k));
            // Touching the far edge is allowed: in a picture 64 wide, x 40 with width 24 ends at
            // 64 and passes, while width 25 ends at 65 and fails. Zero width or height is refused.
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > static_cast<float>(texture->Width()) ||
                r[1] + r[3] > static_cast<float>(texture->Height())) {
                throw DataError(shownName, at + "/rect",
                                "the rectangle leaves the " + std::to_string(texture->Width()) + " x " +
                                    std::to_string(texture->Height()) + " picture");
            }
            sprite.rect = {r[0], r[1], r[2], r[3]};
            // Only the shape and the number types are checked here; a pivot outside 0..1 is
            // accepted.
            if (s.contains("pivot")) {
                if (!s["pivot"].is_array() || s["pivot"].size() != 2) {
                    throw DataError(shownName, at + "/pivot", "expected [x, y]");
                }
                sprite.pivot = {Number(s["pivot"][0], shownName, at + "/pivot/0"),
                                Number(s["pivot"][1], shownName, at + "/pivot/1")};
            }
            loaded.push_back(std::move(sprite));
        }
        sprites = std::move(loaded);
        loadError.clear();
    } catch (const DataError& e) {
        // One bad sprite empties the collection, so GetCount() is 0 whenever LoadError() has text.
        sprites.clear();
        loadError = e.what();
        engine::Log::Error(loadError);
    }
}

std::optional<engine::RuntimeSprite> SpriteCollection::GetAt(int index) const {
    // The range is tested before the cast, since a negative index would become a huge size_t. The
    // caller gets its own copy of the sprite, which shares the texture.
    if (index < 0 || index >= GetCount()) return std::nullopt;
    return sprites[static_cast<size_t>(index)];
}
