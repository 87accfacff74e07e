/*
 * Walks the scene's object tree once, on construction, and files each named object under its
 * slash-joined path of names, with its JSON pointer and the address of its JSON. The lookups read
 * only that map and the JSON behind it, so the scene must stay unchanged as well as alive: adding
 * objects to it could leave the stored addresses dangling. Object and Field settle for a nearby
 * place when there is no exact match, while Value does not.
 */
#include "levels/scene_pointers.h"

#include "engine/core/data_error.h"

ScenePointers::ScenePointers(const nlohmann::json& scene, const TemplateLookup& templates) {
    // A scene of another shape leaves the map empty; Object and Field then give "" and Value gives
    // nullptr.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return;
    const nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) Walk(objects[i], "/objects/" + std::to_string(i), "", templates);
}

void ScenePointers::Walk(const nlohmann::json& object, const std::string& pointer, const std::string& parentPath,
                         const TemplateLookup& templates) {
    if (!object.is_object()) return;
    std::string name;
    if (object.contains("name") && object["name"].is_string()) {
        name = object["name"].get<std::string>();
    } else if (object.contains("template") && object["template"].is_string()) {
        // As the loader does: an instance without a name takes its template's.
        if (const nlohmann::json* t = templates(object["template"].get<std::string>());
            t != nullptr && t->is_object() && t->contains("name") && (*t)["name"].is_string()) {
            name = (*t)["name"].get<std::string>();
        }
    }
    // No path can be formed without a name, so the children are not walked either.
    if (name.empty()) return;
    // The path joins names but the pointer joins array positions: "boat/hull" may be
    // "/objects/2/children/0".
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // The first of two same-named siblings is the one that lookups by path find.
    entries.emplace(path, Entry{pointer, &object});
    if (!object.contains("children") || !object["children"].is_array()) return;
    const nlohmann::json& children = object["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        Walk(children[i], pointer + "/children/" + std::to_string(i), path, templates);
    }
}

// Cuts one name off the end until an entry matches: with only "a" filed, "a/b/c" becomes "a/b",
// then "a".
std::string ScenePointers::Object(const std::string& path) const {
    std::string at = path;
    for (;;) {
        if (auto it = entries.find(at); it != entries.end()) return it->second.pointer;
        size_t slash = at.rfind('/');
        if (slash == std::string::npos) return "";
        at.erase(slash);
    }
}

int ScenePointers::ComponentIndex(const Entry& entry, const std::string& type) const {
    const nlohmann::json& object = *entry.data;
    if (!object.contains("components") || !object["components"].is_array()) return -1;
    const nlohmann::json& components = object["components"];
    for (size_t i = 0; i < components.size(); ++i) {
        const nlohmann::json& c = components[i];
        if (c.is_object() && c.contains("type") && c["type"] == type) return static_cast<int>(i);
    }
    return -1;
}

std::string ScenePointers::Field(const std::string& path, const std::string& type, const std::string& field) const {
    auto it = entries.find(path);
    if (it == entries.end()) return Object(path);
    int index = ComponentIndex(it->second, type);
    if (index < 0) return it->second.pointer;
    std::string component = it->second.pointer + "/components/" + std::to_string(index);
    // An index of 0 or more proves that the components array and this object entry exist, which
    // const indexing relies on.
    if (!(*it->second.data)["components"][index].contains(field)) return component;
    return component + "/" + engine::PointerSegment(field);
}

const nlohmann::json* ScenePointers::Value(const std::string& path, const std::string& type,
                                           const std::string& field) const {
    auto it = entries.find(path);
    if (it == entries.end()) return nullptr;
    int index = ComponentIndex(it->second, type);
    if (index < 0) return nullptr;
    const nlohmann::json& component = (*it->second.data)["components"][index];
    auto found = component.find(field);
    // A field authored as null gives a pointer to a JSON null, not nullptr.
    return found != component.end() ? &*found : nullptr;
}
