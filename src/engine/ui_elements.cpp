// Registration of the UI component types.
#include "engine/ui_elements.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Image>("Image");
    registry.Add<EventSystem>("EventSystem");
}

}  // namespace engine
