#include "app/modules.h"

#include "engine/ui_elements.h"
#include "shell/shell_components.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterShellComponents(registry);
}
