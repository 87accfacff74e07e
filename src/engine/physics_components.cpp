// Registration of the physics component types.
#include "engine/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace engine
