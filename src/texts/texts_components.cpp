#include "texts/texts_components.h"

#include "engine/component_registry.h"
#include "texts/text_provider.h"

void RegisterTextsComponents(engine::ComponentRegistry& registry) { registry.Add<TextProvider>("TextProvider"); }
