// Registers the information screens' component types (about, feedback, other apps).
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterScreensComponents(engine::ComponentRegistry& registry);
