// Plays an animation controller (animation_data.h) on its object: steps the
// current state every frame, swaps sprite frames, animates alpha, scale and
// offset, calls the state's end event and follows transitions. Fades, button
// pulses and explosions are all animators.
//
//   {"type": "Animator", "controller": {"asset": "animations/fade_in.json"}, "unscaledTime": true}
//
// What a pose drives:
//   frames   the sprite of the object's first Graphic
//   alpha    the alpha of every Graphic on the object and its descendants
//   scale    the local scale, as a multiplier of the local scale the object had
//            when the animator first posed it (its OnStart or an earlier Play)
//   offset   the local position: that first local position plus the offset
// A property the current state has no track for keeps its last value.
//
// Timing: a non-looping state ends when its time reaches its length. Then, in
// this order, its last pose is applied, its end event is called once, and its
// onEnd transition (if any) enters the next state, which starts advancing on
// the next frame. A looping state calls its end event at most once per frame,
// in frames where a loop ended, and never ends. Triggers are looked at at the
// start of each step: the first transition (in file order) from the current
// state or "any" whose trigger is set uses the trigger up and enters its state,
// which then advances by the whole frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_data.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"

namespace engine {

class Animator : public Component {
public:
    // Room for the triggers a state machine takes in play, made with the object.
    Animator() { triggers.reserve(2); }
    /// Name of the current state; "" while the animator is inert (no
    /// controller, or one that failed to load). Valid while the animator lives.
    std::string_view CurrentState() const;
    /// Seconds into the current state (into the current loop, for a looping one).
    float StateTime() const { return static_cast<float>(time); }
    /// The parsed controller, or nullptr while inert. Shared with other animators.
    const AnimationData* Data() const { return data.get(); }

    /// The trigger stays set until a transition uses it or it is reset. Allowed
    /// from any hook; takes effect at the animator's next step.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Enters `state` now, from its start, even when it is already the current
    /// one; listeners hear of it before this returns. False (and a logged
    /// error) for an unknown state or an inert animator. Allowed from any hook,
    /// including listeners and end events; the call may destroy the object.
    bool Play(std::string_view state);

    bool UnscaledTime() const { return unscaledTime; }
    void SetUnscaledTime(bool value) { unscaledTime = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    static void Describe(TypeBuilder<Animator>& type) {
        type.Field("controller", &Animator::controller).Field("unscaledTime", &Animator::unscaledTime);
    }

private:
    /// Advances the current state; returns early once a callback destroyed it.
    void Advance(float seconds);
    bool TakeTriggerTransition();
    void ReachEnd();
    void Enter(int index);
    void ApplyPose();
    void CallEvent(const AnimationData::State& state);
    /// "Animator on Path/To/Object", for messages.
    std::string Where() const;

    AssetRef controller;
    bool unscaledTime = false;

    std::shared_ptr<const AnimationData> data;
    int state = -1;
    double time = 0;  // double: many small frame steps must add up to the authored length
    bool ended = false;
    int frameShown = -1;
    // Bumped by every Enter, so code that ran a callback can tell that the
    // callback moved the animator on.
    unsigned enterCount = 0;
    int enterDepth = 0;
    bool posed = false;
    Vec3 baseScale;
    Vec3 basePosition;
    bool eventWarned = false;
    // Triggers set and not yet taken. A taken trigger's entry stays with its
    // name's room, so that setting triggers again in play allocates nothing.
    struct Trigger {
        std::string name;
        bool set = false;
    };
    std::vector<Trigger> triggers;
    Trigger* FindTrigger(std::string_view name);
};

}  // namespace engine
