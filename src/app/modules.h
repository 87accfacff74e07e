// The one place that knows every module of the executable, so each module's
// component types reach the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterAllComponents(engine::ComponentRegistry& registry);
/// Fills the shell's hand-over hooks with the modules that provide them; before the first scene loads.
void InstallHandOvers();
