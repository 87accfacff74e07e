// Registers the audio manager's component types with the scene loader, and
// hands the live manager to the application object's initialisation.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterAudioComponents(engine::ComponentRegistry& registry);
/// Fills the shell's audio hook with the live ZorvikAudioManager; before the first scene loads.
void InstallAudioHandOver();
