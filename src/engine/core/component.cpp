// Component basics and the routines it owns.
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() {
    // Destroying the frames runs the routines' clean-up.
    routines.clear();
}

World& Component::GetWorld() const { return object->GetWorld(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // What the lookups and the passes that keep them see has changed.
    if (object != nullptr) {
        if (World* world = World::CurrentOrNull()) world->StructureChanged();
    }
    // A component enabled before its first frame gets its OnStart then.
    if (enabled && created && !started && !inStartQueue && !destroyed) GetWorld().QueueStart(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && object != nullptr && object->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    if (type != nullptr) return type->Name();
    return ReadableTypeName(typeid(*this));
}

void Component::OnUpdate() {
    wantsUpdate = false;
    GetWorld().listsDirty = true;
}

void Component::OnFixedUpdate() {
    wantsFixedUpdate = false;
    GetWorld().listsDirty = true;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (destroyed) {
        Log::Warning(TypeName() + ": a destroyed component cannot start a routine");
        return {};
    }
    auto state = std::make_unique<RoutineState>(*this, routine.Release());
    // Room for a few at once from the first: a component's later routines,
    // such as a cannon's shots, then start without growing the list.
    if (routines.capacity() == 0) routines.reserve(8);
    RoutineState* raw = state.get();
    routines.push_back(std::move(state));
    RoutineHandle handle(raw);
    World& world = GetWorld();
    raw->Resume(world.Time().FrameCount());
    if (!raw->Finished()) world.startedRoutines.push_back(handle);
    return handle;
}

void Component::StopRoutine(RoutineHandle routine) {
    if (RoutineState* r = routine.Get(); r != nullptr && &r->Owner() == this) r->Stop();
}

void Component::StopAllRoutines() {
    for (auto& r : routines) r->Stop();
}

void Component::CollectRoutines() {
    std::erase_if(routines, [](const auto& r) { return (r->Finished() || r->Stopped()) && !r->Running(); });
}

}  // namespace engine
