// Registers the audio manager's component types with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterAudioComponents(engine::ComponentRegistry& registry);
