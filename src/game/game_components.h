// Registers the game's component types with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
