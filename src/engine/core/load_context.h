// State of one scene or template load: the file being read, the objects built
// so far (for references by path), and the references still to resolve once
// every object exists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/data_error.h"

namespace engine {

class SceneObject;
class World;

class LoadContext {
public:
    /// `file` is the name used in messages, relative to the asset folder.
    LoadContext(World& world, std::string file) : world(&world), file(std::move(file)) {}

    World& GetWorld() const { return *world; }
    const std::string& File() const { return file; }

    DataError Error(const std::string& pointer, const std::string& message) const {
        return DataError(file, pointer, message);
    }

    /// Runs after every object of the file exists; may throw DataError.
    void AddFixup(std::function<void(LoadContext&)> fixup) { fixups.push_back(std::move(fixup)); }
    void RunFixups();

    /// The top-level objects of the file, in order; references resolve against them.
    void SetRoots(const std::vector<SceneObject*>& value);
    /// Path of names from a top-level object of the file: "Canvas/Cover". nullptr if none.
    SceneObject* FindObject(const std::string& path) const;

    /// Whether a file exists below the asset folder.
    bool AssetExists(const std::string& relativePath) const;

    /// Counts one more object built by this load; answers the count so far.
    long CountObject() { return ++objectsBuilt; }

private:
    World* world;
    std::string file;
    std::vector<std::function<void(LoadContext&)>> fixups;
    std::unordered_map<std::string_view, SceneObject*> roots;  // the first root of each name
    long objectsBuilt = 0;
};

}  // namespace engine
