// Scene: a named set of root objects.
#include "engine/scene.h"

#include "engine/scene_object.h"

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() = default;

}  // namespace engine
