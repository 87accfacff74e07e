// Button clicks.
#include "engine/ui/ui_button.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    Handle<Button> self(this);
    if (onClick.IsSet()) onClick.Invoke();
    // A listener may remove listeners or destroy the button; walk a copy.
    std::vector<Listener> current = listeners;
    for (const Listener& listener : current) {
        if (!self) return;
        listener();
    }
}

bool Button::OnPointerClick(PointerEvent&) {
    Click();
    return true;
}

}  // namespace engine
