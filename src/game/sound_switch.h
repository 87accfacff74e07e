// The sound switch of a screen: a toggle on the same object that shows
// whether sound is on and, when the player flips it, switches every sound of
// the game on or off (the menu music starts again when it comes back on).
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"

class SoundSwitch : public engine::Component {
public:
    /// Needs the Toggle of its own object; without one it logs and does nothing.
    void OnStart() override;
    /// Follows the setting, so the switch is right however the sound was changed.
    void OnUpdate() override;

private:
    engine::Handle<engine::Toggle> toggle;
};
