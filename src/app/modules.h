// The one place that knows every module of the executable, so each module's
// component types reach the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterAllComponents(engine::ComponentRegistry& registry);
