/*
 * Moves a boat toward one waypoint at a time and picks the next once it arrives. Each frame, while
 * movement is allowed, Move steps the position, turns the heading and asks RecalcNextPoint to
 * advance when the waypoint was near. RecalcNextPoint may call ChangeDirection at an end of the
 * path, and ChangeDirection calls RecalcNextPoint and Move in turn, so the three can recurse into
 * one another. They share the waypoint index, the direction and the turn factor, and reversalDepth
 * bounds the recursion.
 */
#include "game/move_on_path.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/angles.h"

void MoveOnPath::OnStart() {
    if (StartInverted) {
        // ChangeDirection refuses while movement is off, so it is switched on just for this call
        // and the boat then waits.
        AllowMovement = true;
        ChangeDirection();
        AllowMovement = false;
    }
}

void MoveOnPath::OnUpdate() {
    if (AllowMovement) Move();
}

void MoveOnPath::Move() {
    EditorPath* path = pathToFollow.Get();
    // Past the end (after the end callback) or a broken path: there is nowhere to go.
    if (path == nullptr || currentWayPointId < 0 || static_cast<size_t>(currentWayPointId) >= path->Count()) return;
    float dt = GetWorld().Time().DeltaTime();
    engine::SceneObject& boat = Object();

    engine::Vec3 waypointPos = path->WaypointPosition(currentWayPointId);
    engine::Vec3 position = boat.Position();
    float distance = angles::Distance(position, waypointPos);
    position = angles::MoveTowards(position, waypointPos, speed * dt);
    boat.SetPosition(position);

    float goal = angles::Heading(waypointPos.x - position.x, waypointPos.y - position.y);
    // The share of the remaining turn made in this step: a factor of 2 and a 0.02 s frame close 4%
    // of it. The clamp keeps a long frame from turning past the goal.
    float t = std::clamp(dt * currentRotationSpeed, 0.0f, 1.0f);
    float heading = boat.Rotation();
    boat.SetRotation(heading + t * angles::DeltaAngle(heading, goal));

    if (distance <= reachDistance) RecalcNextPoint();
    currentRotationSpeed = rotationSpeed;
}

void MoveOnPath::RecalcNextPoint() {
    EditorPath* path = pathToFollow.Get();
    int count = path != nullptr ? static_cast<int>(path->Count()) : 0;
    if (forward) {
        ++currentWayPointId;
        if (currentWayPointId < count) return;
        if (onEndReached) {
            AllowMovement = false;
            // Copied: the callback may replace itself.
            std::function<void()> callback = onEndReached;
            callback();
        } else if (Cyclic) {
            currentWayPointId = MinPoint;
        } else {
            // With 4 waypoints the index has just become 4; it goes back to 3 so that the
            // reversal's own step leads to 2.
            currentWayPointId = count - 1;
            ChangeDirection();
        }
    } else {
        --currentWayPointId;
        if (currentWayPointId >= MinPoint) return;
        if (Cyclic) {
            currentWayPointId = count - 1;
        } else {
            currentWayPointId = MinPoint;
            ChangeDirection();
        }
    }
}

bool MoveOnPath::ChangeDirection() {
    if (!AllowMovement) return false;
    // A path whose MinPoint is its last waypoint would turn at both ends at
    // once, for ever; stop the boat instead of overflowing the stack.
    if (reversalDepth >= MAX_NESTED_REVERSALS) {
        engine::Log::Error("MoveOnPath on " + Object().Path() + ": the path has no room to turn (MinPoint " +
                           std::to_string(MinPoint) + ", " + std::to_string(pathToFollow ? pathToFollow->Count() : 0) +
                           " waypoints); the boat stops");
        AllowMovement = false;
        return false;
    }
    ++reversalDepth;
    forward = !forward;
    if (engine::SceneObject* hull = Object().FindChild("Player")) {
        if (auto* sprite = hull->GetComponent<engine::SpriteRenderer>()) sprite->SetFlipY(!forward);
        engine::Vec3 local = hull->LocalPosition();
        hull->SetLocalPosition({local.x, -local.y, local.z});
    }
    RecalcNextPoint();
    Move();
    // Set after the first Move, which ends by restoring the normal factor; at 1000, a frame of 1
    // ms or longer clamps to a full turn.
    currentRotationSpeed = SNAP_ROTATION_SPEED;
    Move();
    --reversalDepth;
    return true;
}
