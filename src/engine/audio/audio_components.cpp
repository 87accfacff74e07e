// Registration of the audio component types.
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/engine_components.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Add<AudioSource>("AudioSource"); }

}  // namespace engine
