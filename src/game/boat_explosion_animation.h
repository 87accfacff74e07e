// Sits on the explosion's object and listens to its animator: entering the
// state "Dead" ends the player's death sequence (the level's GameOver).
#pragma once

#include <string_view>

#include "engine/anim/animation_state_listener.h"
#include "engine/core/component.h"

class BoatExplosionAnimation : public engine::Component, public engine::AnimationStateListener {
public:
    static constexpr std::string_view DEAD_STATE = "Dead";
    void OnStateEnter(engine::Animator& animator, std::string_view state) override;
};
