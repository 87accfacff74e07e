// An on/off switch: a click flips it. In a ToggleGroup, switching one on
// switches the others off. Every change of the value, on or off, calls the
// authored onValueChanged and the C++ listeners, unless made without notify.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/method_ref.h"
#include "engine/render/graphic.h"
#include "engine/ui/ui_selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    using Listener = std::function<void(bool isOn)>;

    bool IsOn() const { return isOn; }
    /// Notifies on a change; switching on switches the group's others off
    /// first (they notify too). Allowed from any hook and from a listener.
    void SetIsOn(bool value) { Set(value, true); }
    /// The same change without any callback, here or in the group.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const { return group.Get(); }
    /// Leaves the old group and joins `value` (nullptr: none); an on toggle
    /// joining switches the group's others off without notify.
    void SetGroup(ToggleGroup* value);

    /// Kept until RemoveAllListeners or the toggle goes.
    void AddOnValueChangedListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

    /// Flips it when interactable; an on toggle of a group that does not allow
    /// switching off stays on.
    bool OnPointerClick(PointerEvent& e) override;
    void OnCreate() override;

    static void Describe(TypeBuilder<Toggle>& type) {
        Selectable::Describe(type);
        type.Field("isOn", &Toggle::isOn)
            .Field("group", &Toggle::group)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged);
    }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    /// Shows the check graphic only while on.
    void ShowState();

    bool isOn = false;
    Handle<ToggleGroup> group;
    Handle<Graphic> graphic;
    MethodRef onValueChanged;
    std::vector<Listener> listeners;
};

}  // namespace engine
