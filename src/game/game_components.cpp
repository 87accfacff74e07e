#include "game/game_components.h"

#include "engine/component_registry.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
