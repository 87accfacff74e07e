// A loaded scene: a name and the root objects it owns. The world holds the
// active scene and one more that keeps the objects marked to survive loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }

private:
    friend class World;
    friend class SceneObject;
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace engine
