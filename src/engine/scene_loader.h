// Builds scene objects from scene and template JSON. The objects come back
// unattached, with their authored values and references set and no hook run;
// the world installs them. Every problem is a DataError naming the place.
//
//   scene file:    {"objects": [OBJECT, ...]}
//   template file: OBJECT
//   OBJECT:        {"name": "Canvas", "tag": "", "active": true,
//                   "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//                   "components": [{"type": "Registered", "field": value, ...}],
//                   "children": [OBJECT, ...]}
//
// Only "name" is required. References ({"ref": "Canvas/Cover"}) are paths of
// names from a top-level object of the same file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data_error.h"
#include "engine/scene_object.h"

namespace engine {

class LoadContext;
class World;

class SceneLoader {
public:
    /// Reads and parses a JSON file; `file` is the name for messages.
    static nlohmann::json ReadJsonFile(const std::string& path, const std::string& file);

    /// The roots of a scene document.
    static std::vector<std::unique_ptr<SceneObject>> BuildScene(World& world, const nlohmann::json& data,
                                                                const std::string& file);
    /// The root of a template document.
    static std::unique_ptr<SceneObject> BuildTemplate(World& world, const nlohmann::json& data,
                                                      const std::string& file);

private:
    static std::unique_ptr<SceneObject> BuildObject(World& world, const nlohmann::json& data, LoadContext& ctx,
                                                    const std::string& ptr);
    static void BuildComponent(SceneObject& object, const nlohmann::json& data, LoadContext& ctx,
                               const std::string& ptr);
};

}  // namespace engine
