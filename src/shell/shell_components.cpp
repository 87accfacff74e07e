#include "shell/shell_components.h"

#include "engine/component_registry.h"

void RegisterShellComponents(engine::ComponentRegistry& registry) { (void)registry; }
