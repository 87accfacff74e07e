// Registration of the render component types.
#include "engine/core/component_registry.h"
#include "engine/engine_components.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
