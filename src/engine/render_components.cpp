// Registration of the render component types.
#include "engine/component_registry.h"
#include "engine/camera.h"
#include "engine/engine_components.h"
#include "engine/sprite_renderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
