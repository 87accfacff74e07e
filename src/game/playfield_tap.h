// The tap area over a level's play field. It answers the press itself, not the
// release: the boat turns when the finger touches the water, as the player
// sees it, and a quick tap and a slow one turn it at the same moment.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/method_ref.h"
#include "engine/ui/ui_pointer.h"

class PlayfieldTap : public engine::Component, public engine::PointerHandler {
public:
    /// Calls the authored `onPress` and takes the press, so nothing below sees it.
    bool OnPointerDown(engine::PointerEvent& e) override;

    static void Describe(engine::TypeBuilder<PlayfieldTap>& type) { type.Field("onPress", &PlayfieldTap::onPress); }

private:
    engine::MethodRef onPress;
};
