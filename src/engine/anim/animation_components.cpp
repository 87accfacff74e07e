// Registration of the animation component types.
#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Add<Animator>("Animator"); }

}  // namespace engine
