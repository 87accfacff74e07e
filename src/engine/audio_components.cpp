// Registration of the audio component types.
#include "engine/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace engine
