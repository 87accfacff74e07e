// A button that fires again and again while it is held: the first event in
// the first frame of the press, then one every MinTimeBetweenEvents seconds
// of real time, each with the seconds held so far. A pointer that enters the
// button while it is held down presses it too (a finger sliding onto it); a
// mouse that only hovers does not.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer.h"

class HoldableButton : public engine::Component, public engine::PointerHandler {
public:
    using PressedCallback = std::function<void(float secondsHeld)>;

    static constexpr float DEFAULT_SPEED = 0.1f;
    /// Alphas (of 255) of the button's picture and of its icon, enabled and disabled.
    static constexpr int BUTTON_ALPHA_ENABLED = 0x2D;
    static constexpr int BUTTON_ALPHA_DISABLED = 0x14;
    static constexpr int ICON_ALPHA_ENABLED = 0xFF;
    static constexpr int ICON_ALPHA_DISABLED = 0x28;

    void InitializeHoldableButton(PressedCallback onPressed, float minTimeBetweenEvents = DEFAULT_SPEED);
    /// Dims the pictures when disabled; disabling also releases a press.
    void EnableButton(bool enable);

    bool OnPointerDown(engine::PointerEvent& e) override;
    bool OnPointerUp(engine::PointerEvent& e) override;
    bool OnPointerEnter(engine::PointerEvent& e) override;
    bool OnPointerExit(engine::PointerEvent& e) override;
    /// Fires when due; a press whose pointer was let go elsewhere ends here.
    void OnUpdate() override;

    bool Pressed() const { return pressed; }
    bool IsButtonEnabled() const { return isButtonEnabled; }
    float MinTimeBetweenEvents() const { return minTimeBetweenEvents; }
    void SetMinTimeBetweenEvents(float value) { minTimeBetweenEvents = value; }

    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        type.Field("imageButton", &HoldableButton::imageButton)
            .Field("imageIconButton", &HoldableButton::imageIconButton)
            .Field("minTimeBetweenEvents", &HoldableButton::minTimeBetweenEvents);
    }

protected:
    PressedCallback onPressed;
    float minTimeBetweenEvents = DEFAULT_SPEED;

private:
    void Press(int pointerId);
    bool PointerHeld(int pointerId) const;
    double Now() const;

    bool pressed = false;
    int pressPointer = 0;
    double lastPressed = 0;
    double lastFiredEvent = 0;
    bool firedSincePress = false;  // "none yet" is its own state: 0 is a real time too
    bool isButtonEnabled = true;
    engine::Handle<engine::Image> imageButton;
    engine::Handle<engine::Image> imageIconButton;
};
