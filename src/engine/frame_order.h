// The order of one frame. World::Step runs these phases, and only these, in
// this order; every hook of component.h is called from exactly one of them.
//
//   1. Input            queued input events become this frame's input state
//   2. Start            OnStart of components that are active and enabled and
//                       have not had theirs (including ones created in step 2)
//   3. Physics          whole fixed steps of FIXED_STEP seconds of scaled time:
//                       OnFixedUpdate, then the physics world; trigger contacts
//                       are buffered during the step and delivered after it
//   4. Update           OnUpdate, then routines
//   5. Render           drawing, then OnBecameInvisible
//   6. Destroy          deferred destroys (OnDestroy, then the memory goes)
//   7. SceneLoad        the scene load requested last during this frame
//
// Collections are never changed while they are walked: objects created during a
// phase join the per-frame lists at the next Start phase, and removals happen
// in phase 6.
#pragma once

namespace engine {

class SceneObject;
class World;

enum class FramePhase { Input, Start, Physics, Update, Render, Destroy, SceneLoad };

/// Length of one physics step, in seconds of scaled time.
inline constexpr float FIXED_STEP = 0.02f;
/// At most this many physics steps run in one frame; a longer frame drops the rest.
inline constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

/// A backend's part in the frame. Every call runs on the main thread.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// Phase 1: feed the frame's input events to World::GetInput().
    virtual void PollInput(World& world) { (void)world; }
    /// Phase 3, after OnFixedUpdate: advance the simulation and deliver the
    /// buffered trigger contacts.
    virtual void PhysicsStep(World& world, float seconds) {
        (void)world;
        (void)seconds;
    }
    /// Phase 5: draw and report objects that left every camera's view.
    virtual void Render(World& world) { (void)world; }
    /// The object stopped being active in the hierarchy: deactivated, moved
    /// under an inactive parent, or destroyed. Called at once, from inside
    /// whatever hook caused it, once per object of the affected subtree, so it
    /// may only record the fact (for example to end trigger contacts later).
    virtual void ObjectDeactivated(SceneObject& object) { (void)object; }
    /// Phase 6, before any destroyed object's memory goes: the last moment to
    /// deliver anything that names a destroyed object.
    virtual void BeforeDestroys(World& world) { (void)world; }
};

}  // namespace engine
