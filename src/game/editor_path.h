// A waterway: an ordered chain of waypoint objects that boats sail along
// (MoveOnPath). Index 0 is the start of the path, the last index its end.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class EditorPath : public engine::Component {
public:
    /// Waypoints in travel order; authored, never changed during play.
    const std::vector<engine::Handle<engine::SceneObject>>& PathObjs() const { return pathObjs; }
    size_t Count() const { return pathObjs.size(); }
    /// World position of waypoint `index`; the origin for an index out of range or a gone waypoint.
    engine::Vec3 WaypointPosition(int index) const;
    /// The colour the level tools draw the path in.
    engine::Color RayColor() const { return rayColor; }

    static void Describe(engine::TypeBuilder<EditorPath>& type) {
        type.Field("pathObjs", &EditorPath::pathObjs).Field("rayColor", &EditorPath::rayColor);
    }

private:
    std::vector<engine::Handle<engine::SceneObject>> pathObjs;
    engine::Color rayColor{0, 1, 0, 1};
};
