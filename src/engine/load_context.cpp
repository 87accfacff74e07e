// Reference resolution for one load.
#include "engine/load_context.h"

#include <filesystem>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

// Runs the stored fixups once against this context, then empties the list. Object paths resolve
// among the context's roots, asset paths below the world's asset folder.
void LoadContext::RunFixups() {
    // Fixups never add fixups, so walking the list is safe.
    for (auto& fixup : fixups) fixup(*this);
    fixups.clear();
}

SceneObject* LoadContext::FindObject(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->Name() != head) continue;
        if (slash == std::string::npos) return root;
        // Root names can repeat, so a failed child lookup goes on to the next root.
        if (SceneObject* found = root->FindChild(std::string_view(path).substr(slash + 1))) return found;
    }
    return nullptr;
}

bool LoadContext::AssetExists(const std::string& relativePath) const {
    // With the error_code overload a failed file query reads as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(world->AssetDir()) / relativePath, ec);
}

}  // namespace engine
