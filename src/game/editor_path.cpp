/*
 * Resolves the waypoint's handle afresh on each call, so a waypoint that has moved gives its
 * current position.
 */
#include "game/editor_path.h"

#include "engine/core/scene_object.h"

engine::Vec3 EditorPath::WaypointPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= pathObjs.size()) return {};
    engine::SceneObject* waypoint = pathObjs[index].Get();
    return waypoint != nullptr ? waypoint->Position() : engine::Vec3{};
}
