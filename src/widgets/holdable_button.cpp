/*
 * Pointer events start or end a press; OnUpdate fires the callback while one lasts. Since a
 * release elsewhere may bring no event here, each update of a press also asks the input whether
 * `pressPointer` is still down. Press starts the hold time afresh, and firedSincePress lets the
 * first event go out without waiting.
 */
#include "widgets/holdable_button.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/world.h"

void HoldableButton::InitializeHoldableButton(PressedCallback callback, float minTime) {
    onPressed = std::move(callback);
    minTimeBetweenEvents = minTime;
}

double HoldableButton::Now() const { return GetWorld().Time().RealTimeSinceStart(); }

bool HoldableButton::PointerHeld(int pointerId) const {
    const engine::Input& input = GetWorld().GetInput();
    if (pointerId == engine::Input::MOUSE_POINTER) return input.MouseButton(0);
    const auto& touches = input.Touches();
    return std::any_of(touches.begin(), touches.end(), [&](const auto& t) { return t.id == pointerId; });
}

void HoldableButton::Press(int pointerId) {
    if (!isButtonEnabled) return;
    pressed = true;
    pressPointer = pointerId;
    lastPressed = Now();
    lastFiredEvent = 0;
    firedSincePress = false;
}

bool HoldableButton::OnPointerDown(engine::PointerEvent& e) {
    Press(e.pointerId);
    return true;
}

bool HoldableButton::OnPointerUp(engine::PointerEvent&) {
    pressed = false;
    return true;
}

bool HoldableButton::OnPointerEnter(engine::PointerEvent& e) {
    // A press in progress is left alone, so a second pointer sliding in does not restart the hold
    // time.
    if (!pressed && PointerHeld(e.pointerId)) Press(e.pointerId);
    return false;
}

bool HoldableButton::OnPointerExit(engine::PointerEvent&) {
    pressed = false;
    return false;
}

void HoldableButton::OnUpdate() {
    if (!pressed) return;
    if (!PointerHeld(pressPointer)) {
        // Released outside the button: the release went to whatever took the press.
        pressed = false;
        return;
    }
    if (!isButtonEnabled) return;
    const double now = Now();
    // The wait counts from the last event sent: at 0.04-second frames and a minimum of 0.1, events
    // come at 0, 0.12 and 0.24.
    if (firedSincePress && now - lastFiredEvent <= minTimeBetweenEvents) return;
    firedSincePress = true;
    lastFiredEvent = now;
    if (onPressed) onPressed(static_cast<float>(now - lastPressed));
}

void HoldableButton::EnableButton(bool enable) {
    isButtonEnabled = enable;
    if (engine::Image* image = imageButton.Get()) {
        engine::Color c = image->GetColor();
        // Only the alpha changes: 0x2D is 45, and 45 / 255 is about 0.18.
        c.a = (enable ? BUTTON_ALPHA_ENABLED : BUTTON_ALPHA_DISABLED) / 255.0f;
        image->SetColor(c);
    }
    if (engine::Image* icon = imageIconButton.Get()) {
        engine::Color c = icon->GetColor();
        c.a = (enable ? ICON_ALPHA_ENABLED : ICON_ALPHA_DISABLED) / 255.0f;
        icon->SetColor(c);
    }
    // Enabling again does not revive the press; a new down or enter is needed.
    if (!enable) pressed = false;
}
