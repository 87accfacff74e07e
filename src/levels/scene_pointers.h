// Finds where a loaded scene object came from in its scene file, so the level
// tools can name the place of a fault as a JSON pointer. An object built from
// a template instance and not changed by the instance's entry points at the
// instance's entry, the nearest place an author can fix it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

class ScenePointers {
public:
    /// A template's document by name, or nullptr; used for instance entries
    /// that leave out their name.
    using TemplateLookup = std::function<const nlohmann::json*(const std::string& name)>;

    /// Keeps a reference to `scene`, which must outlive this object.
    ScenePointers(const nlohmann::json& scene, const TemplateLookup& templates);

    /// The pointer of the entry of the object at `path` (SceneObject::Path),
    /// or of its nearest ancestor that has one; "" when none has.
    std::string Object(const std::string& path) const;
    /// Whether the object has an entry of its own in the file.
    bool HasEntry(const std::string& path) const { return entries.count(path) != 0; }
    /// The field of the first component of `type` authored on the object's own
    /// entry; falls back to that component's entry, then to Object(path).
    std::string Field(const std::string& path, const std::string& type, const std::string& field) const;
    /// The value authored for that field on the object's own entry, or nullptr.
    const nlohmann::json* Value(const std::string& path, const std::string& type, const std::string& field) const;

private:
    struct Entry {
        std::string pointer;
        const nlohmann::json* data;
    };
    void Walk(const nlohmann::json& object, const std::string& pointer, const std::string& parentPath,
              const TemplateLookup& templates);
    /// Index of the first component entry of `type` on the object's own entry, or -1.
    int ComponentIndex(const Entry& entry, const std::string& type) const;

    std::map<std::string, Entry> entries;
};
