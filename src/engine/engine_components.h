// Registration of the engine's own component types, one function per area so
// that each area registers its types from its own file.
#pragma once

namespace engine {

class ComponentRegistry;

/// All of the engine's types; modules call this before their own.
void RegisterEngineComponents(ComponentRegistry& registry);

void RegisterUiComponents(ComponentRegistry& registry);
void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterPhysicsComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
