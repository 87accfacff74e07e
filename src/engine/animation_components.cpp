// Registration of the animation component types.
#include "engine/animator.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Add<Animator>("Animator"); }

}  // namespace engine
