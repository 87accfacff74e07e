// Stands in for an animation clip on the fade templates until the engine has
// animation state machines: after `seconds` of real time it reports the end
// to the object's ZorvikAnimationController. Real time, so a fade also ends
// while the game is paused at time scale 0. The real animation system
// replaces it.
#pragma once

#include "engine/component.h"
#include "engine/component_registry.h"

class TimedAnimation : public engine::Component {
public:
    /// Starts the clock at the object's first frame.
    void OnStart() override;
    /// Reports the end once, in the first frame step at or after `seconds`.
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<TimedAnimation>& type) {
        type.Field("seconds", &TimedAnimation::seconds);
    }

private:
    float seconds = 0.25f;
    double startTime = 0;
    bool finished = false;
};
