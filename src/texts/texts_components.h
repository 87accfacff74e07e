// Registers the text catalogue's component types with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterTextsComponents(engine::ComponentRegistry& registry);
