/*
 * Binds each text component type to the string the registry knows it by; renaming a class here
 * leaves that string unchanged.
 */
#include "texts/texts_components.h"

#include "engine/core/component_registry.h"
#include "texts/language_group_controller.h"
#include "texts/language_toggle_controller.h"
#include "texts/text_provider.h"

void RegisterTextsComponents(engine::ComponentRegistry& registry) {
    registry.Add<TextProvider>("TextProvider");
    registry.Add<LanguageGroupController>("LanguageGroupController");
    registry.Add<LanguageToggleController>("LanguageToggleController");
}
