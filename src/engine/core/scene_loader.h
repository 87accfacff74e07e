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
//
// Template instances. An OBJECT with "template": "Name" is built from
// assets/templates/Name.json and then changed by what the entry says: its
// name and transform keys replace the template's; each of its "components"
// entries changes the fields of the template's first not yet changed component
// of that type (or adds a component when there is none); each of its
// "children" entries changes the template's child of that name the same way
// (or adds a child). References inside the template are taken relative to the
// instance, so they keep pointing into it; those in the entry are paths of the
// file as usual. Only the entry's "name" may be left out (it defaults to the
// template's).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "engine/core/scene_object.h"

namespace engine {

class LoadContext;
class World;

class SceneLoader {
public:
    /// Deepest nesting of objects one file may build, template instances included.
    static constexpr int MAX_OBJECT_DEPTH = 64;
    /// Most objects one scene, template or instance may create; stops templates
    /// that instance each other many times over from filling the memory.
    static constexpr long MAX_OBJECTS_PER_LOAD = 50000;
    /// Deepest nesting of arrays and objects a data file may hold.
    static constexpr size_t MAX_JSON_DEPTH = 256;

    /// Reads and parses a JSON file, plain or gzip-compressed; `file` is the name
    /// for messages. A file that cannot be read names its path and the system's reason.
    static nlohmann::json ReadJsonFile(const std::string& path, const std::string& file);
    /// Reads a file whole, uncompressing it when it is gzip-compressed; false
    /// with `problem` naming the path and the system's (or the decompressor's) reason.
    static bool ReadWholeFile(const std::string& path, std::string& text, std::string& problem);
    /// Parses JSON text, refusing nesting deeper than MAX_JSON_DEPTH at its place.
    static nlohmann::json ParseJson(const std::string& text, const std::string& file);

    /// The roots of a scene document.
    static std::vector<std::unique_ptr<SceneObject>> BuildScene(World& world, const nlohmann::json& data,
                                                                const std::string& file);
    /// The root of a template document.
    static std::unique_ptr<SceneObject> BuildTemplate(World& world, const nlohmann::json& data,
                                                      const std::string& file);

private:
    /// `namePath` is the object's path of names in the file, as references
    /// spell it; `depth` counts the object's own level from 1 for a root.
    static std::unique_ptr<SceneObject> BuildObject(World& world, const nlohmann::json& data, LoadContext& ctx,
                                                    const std::string& ptr, const std::string& namePath, int depth,
                                                    int templateDepth = 0);
    /// The template document of an instance entry, changed by the entry.
    static nlohmann::json ExpandInstance(World& world, const nlohmann::json& data, LoadContext& ctx,
                                         const std::string& ptr, const std::string& parentPath);
    /// Checks an entry's changes to an existing object before they are merged,
    /// so mistakes are reported at their place in this file.
    static void CheckOverrides(World& world, const nlohmann::json& entry, LoadContext& ctx, const std::string& ptr);
    static void BuildComponent(SceneObject& object, const nlohmann::json& data, LoadContext& ctx,
                               const std::string& ptr);
};

}  // namespace engine
