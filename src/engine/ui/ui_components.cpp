// Registration of the UI toolkit's component types.
#include "engine/core/component_registry.h"
#include "engine/engine_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"
#include "engine/ui/ui_vertical_layout.h"

namespace engine {

// Enters the UI component types in the given registry, each under a string name. The names are
// separate from the C++ identifiers, so renaming a class leaves its registered name as it was.
// Selectable, the base of Button, gets no entry of its own here.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<EventSystem>("EventSystem");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<ScrollView>("ScrollView");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace engine
