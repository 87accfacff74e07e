// Group membership and mutual exclusion.
#include "engine/ui/ui_toggle_group.h"

#include <algorithm>

#include "engine/ui/ui_toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : members) {
        // A member counts only while it is alive and still names this group, so stale entries are
        // filtered here.
        if (Toggle* t = h.Get(); t != nullptr && t->Group() == this) out.push_back(t);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out = Toggles();
    std::erase_if(out, [](Toggle* t) { return !t->IsOn(); });
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles()) t->Set(false, notify);
}

void ToggleGroup::OnStart() {
    std::vector<Toggle*> on = ActiveToggles();
    // Starts at index 1 to keep the first active toggle in join order; zero or one active toggle
    // needs no change.
    for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, false);
}

void ToggleGroup::Join(Toggle& toggle) {
    std::erase_if(members, [](const Handle<Toggle>& h) { return !h; });
    // A toggle joining again keeps its place, so Set can call this on every switch-on without
    // making duplicates.
    if (std::find(members.begin(), members.end(), &toggle) == members.end()) members.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
    std::erase_if(members, [&](const Handle<Toggle>& h) { return !h || h == &toggle; });
}

void ToggleGroup::SwitchOthersOff(Toggle& on, bool notify) {
    // Each switch-off may run callbacks that change the group; take the list first.
    for (Toggle* t : Toggles()) {
        // A callback earlier in the loop may have destroyed this toggle or switched it off. Set
        // with false never calls back into this method, so there is no recursion.
        if (t != &on && t->IsAlive() && t->IsOn()) t->Set(false, notify);
    }
}

}  // namespace engine
