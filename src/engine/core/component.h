// The base of every scene component and the one place that states the
// lifecycle contract. A component is owned by its scene object; the world calls
// its hooks in the frame order of frame_order.h:
//
//   OnCreate        once, when the component first exists in an active object
//                   (after the whole scene or template it came with is built
//                   and its authored values and references are set)
//   OnStart         once, before the first frame in which it is active and
//                   enabled, after every OnCreate of its scene
//   OnUpdate        every frame while active and enabled
//   OnFixedUpdate   every physics step while active and enabled
//   OnTriggerBegin / OnTriggerEnd
//                   after the physics step in which a trigger contact began or
//                   ended; hiding or destroying an object ends its contacts
//   OnBecameInvisible
//                   when its object's renderer left the view of every camera
//   OnDestroy       once, at the end of the frame in which it (or its object)
//                   was destroyed, if OnCreate ran
//
// Destroy is deferred to the end of the frame, but handles to a destroyed
// component or object read as empty at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class ComponentType;
class SceneObject;
class World;

class Component : public Handled {
public:
    Component() = default;
    virtual ~Component();

    /// The object that owns this component.
    SceneObject& Object() const { return *object; }
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, alive and in an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Registered type name ("StartCoverController"), or the C++ class name for
    /// types that were never registered.
    std::string TypeName() const;
    /// The registered type, or nullptr for types made in code only.
    const ComponentType* Type() const { return type; }

    /// Starts a routine owned by this component: it runs at once up to its
    /// first wait, then once per frame. Keeps the routine until it ends, is
    /// stopped, or this component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    /// Frees finished and stopped routines; called by the world at a safe point.
    void CollectRoutines();

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks; see the top of this file. The defaults of the per-frame
    // hooks take the component off the world's lists, so an unused hook costs
    // nothing after its first call.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate();
    virtual void OnFixedUpdate();
    virtual void OnTriggerBegin(SceneObject& other) { (void)other; }
    virtual void OnTriggerEnd(SceneObject& other) { (void)other; }
    virtual void OnBecameInvisible() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineState;
    friend class SceneLoader;
    friend class ComponentType;

    SceneObject* object = nullptr;
    const ComponentType* type = nullptr;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool destroyed = false;
    bool inStartQueue = false;
    bool wantsUpdate = true;
    bool wantsFixedUpdate = true;
    std::vector<std::unique_ptr<RoutineState>, RoutineAllocator<std::unique_ptr<RoutineState>>> routines;
};

}  // namespace engine
