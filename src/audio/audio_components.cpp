#include "audio/audio_components.h"

#include "engine/component_registry.h"

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
