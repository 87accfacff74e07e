// Steers a boat along an EditorPath: constant speed toward the current
// waypoint, a smooth turn toward it, and a reversal on request (the player's
// only control). The forward end of the path reports through OnEndReached;
// without that callback a boat shuttles between the ends, or loops when Cyclic.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "game/editor_path.h"

class MoveOnPath : public engine::Component {
public:
    static constexpr float REACH_DISTANCE = 0.1f;
    /// Turn factor of the second step of a reversal: the boat faces its new waypoint at once.
    static constexpr float SNAP_ROTATION_SPEED = 1000.0f;

    /// Reverses the direction of travel and mirrors the "Player" child; false,
    /// with nothing changed, while movement is not allowed.
    bool ChangeDirection();
    /// Advances to the next waypoint in the direction of travel, handling the ends.
    void RecalcNextPoint();

    bool Forward() const { return forward; }
    void SetForward(bool value) { forward = value; }
    const std::function<void()>& OnEndReached() const { return onEndReached; }
    /// Called once, when the boat passes the last waypoint going forward; the follower stops just before.
    void SetOnEndReached(std::function<void()> value) { onEndReached = std::move(value); }

    int CurrentWayPointId() const { return currentWayPointId; }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    EditorPath* PathToFollow() const { return pathToFollow.Get(); }

    void OnStart() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<MoveOnPath>& type) {
        type.Field("pathToFollow", &MoveOnPath::pathToFollow)
            .Field("currentWayPointId", &MoveOnPath::currentWayPointId)
            .Field("speed", &MoveOnPath::speed)
            .Field("rotationSpeed", &MoveOnPath::rotationSpeed)
            .Field("forward", &MoveOnPath::forward)
            .Field("AllowMovement", &MoveOnPath::AllowMovement)
            .Field("MinPoint", &MoveOnPath::MinPoint)
            .Field("StartInverted", &MoveOnPath::StartInverted)
            .Field("Cyclic", &MoveOnPath::Cyclic);
    }

    /// The follower moves, and may reverse, only while this is true; boats set it directly.
    bool AllowMovement = false;
    /// Lowest waypoint index the boat uses: the backward end of the path.
    int MinPoint = 0;
    bool StartInverted = false;
    bool Cyclic = false;

private:
    /// One movement step: toward the waypoint, turn, and count it as reached
    /// when it was close enough before moving.
    void Move();

    engine::Handle<EditorPath> pathToFollow;
    int currentWayPointId = 0;
    float speed = 1;
    float reachDistance = REACH_DISTANCE;
    float rotationSpeed = 1;
    bool forward = true;
    float currentRotationSpeed = 1;
    std::function<void()> onEndReached;
    static constexpr int MAX_NESTED_REVERSALS = 4;
    int reversalDepth = 0;
};
