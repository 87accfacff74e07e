// Registers the general widgets' component types with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterWidgetsComponents(engine::ComponentRegistry& registry);
