// Registration of the engine's component types.
#include "engine/ui_elements.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Image>("Image");
    registry.Add<EventSystem>("EventSystem");
}

}  // namespace engine
