// The engine's component types, area by area.
#include "engine/engine_components.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterUiComponents(registry);
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterAudioComponents(registry);
    RegisterAnimationComponents(registry);
}

}  // namespace engine
