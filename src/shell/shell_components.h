// Registers the shell's component types with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterShellComponents(engine::ComponentRegistry& registry);
