// Press and hover bookkeeping of buttons and toggles.
#include "engine/ui/ui_selectable.h"

namespace engine {

// Turns pointer events into a visual state and its tint. The handlers only keep two counters; the
// state is worked out from them on each request, disabled first, then pressed, then highlighted. A
// held press moved off the control therefore shows as normal.
Selectable::State Selectable::VisualState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressCount > 0 && insideCount > 0) return State::Pressed;
    if (insideCount > 0) return State::Highlighted;
    return State::Normal;
}

Color Selectable::TintColor() const {
    switch (VisualState()) {
        case State::Normal: return normalColor;
        case State::Highlighted: return highlightedColor;
        case State::Pressed: return pressedColor;
        case State::Disabled: return disabledColor;
    }
    return normalColor;
}

bool Selectable::OnPointerDown(PointerEvent&) {
    if (IsInteractable()) ++pressCount;
    return true;
}

bool Selectable::OnPointerUp(PointerEvent&) {
    // A press that began while not interactable was never counted, so its release must not take
    // the count below zero.
    if (pressCount > 0) --pressCount;
    return true;
}

bool Selectable::OnPointerEnter(PointerEvent&) {
    ++insideCount;
    return true;
}

bool Selectable::OnPointerExit(PointerEvent&) {
    if (insideCount > 0) --insideCount;
    return true;
}

}  // namespace engine
