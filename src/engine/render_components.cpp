// Registration of the render component types.
#include "engine/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace engine
