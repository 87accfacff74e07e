// Registers the platform bridge's component types with the scene loader, and
// hands the app's languages and the device language to the application
// object's initialisation.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterPlatformComponents(engine::ComponentRegistry& registry);
/// Fills the shell's languages hook; before the first scene loads.
void InstallPlatformHandOvers();
