// Makes its toggles mutually exclusive: at most one is on, and unless
// switching off is allowed, clicking the one that is on keeps it on. None on
// is a state of its own (no choice made yet, or a choice that none of the
// toggles stands for): the group leaves it until a toggle is switched on.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

    /// Members in the order they joined; a toggle joins when it is created
    /// with this group authored, or by Toggle::SetGroup.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff(bool notify = true);

    /// Before the first frame the group mends authored states without notify:
    /// of several on toggles only the first stays on. With none on, none is
    /// switched on.
    void OnStart() override;

    static void Describe(TypeBuilder<ToggleGroup>& type) { type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    /// Switches every member but `on` off.
    void SwitchOthersOff(Toggle& on, bool notify);

    bool allowSwitchOff = false;
    std::vector<Handle<Toggle>> members;
};

}  // namespace engine
