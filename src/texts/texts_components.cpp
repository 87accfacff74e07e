#include "texts/texts_components.h"

#include "engine/component_registry.h"

void RegisterTextsComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
