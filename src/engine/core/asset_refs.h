// Authored references to data outside the scene: object templates and asset
// files. The loader checks that the target exists, so a typo fails the load.
#pragma once

#include <string>

namespace engine {

/// An object template, by name: assets/templates/NAME.json.
struct TemplateRef {
    std::string name;
    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

/// A file below the asset folder, by relative path ("art/boat.svg").
struct AssetRef {
    std::string path;
    bool IsSet() const { return !path.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

}  // namespace engine
