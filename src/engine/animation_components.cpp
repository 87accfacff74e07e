// Registration of the animation component types.
#include "engine/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace engine
