// Toggle state changes and their notifications.
#include "engine/ui/ui_toggle.h"

#include "engine/ui/ui_toggle_group.h"

namespace engine {

// A toggle whose group comes from the scene has never passed through SetGroup, so it joins here.
void Toggle::OnCreate() {
    if (ToggleGroup* g = group.Get()) {
        g->Join(*this);
    }
    ShowState();
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group.Get()) old->Leave(*this);
    group = value;
    if (value == nullptr) return;
    value->Join(*this);
    if (isOn) value->SwitchOthersOff(*this, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    // Stored before the group reacts, so callbacks of toggles being switched off already see this
    // one on.
    isOn = value;
    ShowState();
    if (ToggleGroup* g = group.Get(); g != nullptr && value) {
        g->Join(*this);
        g->SwitchOthersOff(*this, notify);
    }
    if (!notify) return;
    // A callback may destroy this toggle; the handle lets the loop notice and stop.
    Handle<Toggle> self(this);
    if (onValueChanged.IsSet()) onValueChanged.Invoke();
    // Iterates a copy because listeners may add or clear listeners. Additions wait for the next
    // change, and cleared ones still run this time.
    std::vector<Listener> current = listeners;
    for (const Listener& listener : current) {
        if (!self) return;
        listener(value);
    }
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

bool Toggle::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return true;
    ToggleGroup* g = group.Get();
    if (isOn && g != nullptr && !g->AllowSwitchOff()) return true;
    SetIsOn(!isOn);
    return true;
}

}  // namespace engine
