// Reference resolution for one load.
#include "engine/core/load_context.h"

#include <filesystem>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void LoadContext::RunFixups() {
    // Fixups never add fixups, so walking the list is safe.
    for (auto& fixup : fixups) fixup(*this);
    fixups.clear();
}

void LoadContext::SetRoots(const std::vector<SceneObject*>& value) {
    roots.clear();
    for (SceneObject* root : value) roots.emplace(root->Name(), root);  // keeps the first of a name
}

SceneObject* LoadContext::FindObject(const std::string& path) const {
    size_t slash = path.find('/');
    auto it = roots.find(std::string_view(path).substr(0, slash));
    if (it == roots.end()) return nullptr;
    if (slash == std::string::npos) return it->second;
    return it->second->FindChild(std::string_view(path).substr(slash + 1));
}

bool LoadContext::AssetExists(const std::string& relativePath) const {
    return !world->ResolveAsset(relativePath).empty();
}

}  // namespace engine
