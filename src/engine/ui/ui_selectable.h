// The shared part of buttons and toggles: whether they react, and the visual
// state the renderer shows (normal, highlighted, pressed, disabled) with a
// tint for each.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// Interactable, and active and enabled.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    /// Disabled when not interactable; pressed while a press that began on it
    /// is held over it; highlighted while a pointer is over it.
    State VisualState() const;
    /// The colour the renderer multiplies the graphics of this object by.
    Color TintColor() const;

    /// A press on it is always handled, even when not interactable, so a
    /// greyed-out control still keeps the press from the game.
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnPointerEnter(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;

    template <class T>
    static void Describe(TypeBuilder<T>& type) {
        type.Field("interactable", &Selectable::interactable)
            .Field("normalColor", &Selectable::normalColor)
            .Field("highlightedColor", &Selectable::highlightedColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor);
    }

private:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    int pressCount = 0;   // pointers whose press began here and is held
    int insideCount = 0;  // pointers over it
};

}  // namespace engine
