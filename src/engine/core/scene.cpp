// Scene: a named set of root objects.
#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() = default;

}  // namespace engine
