// A boat of the level: a moving element that sails its path exactly while the
// level is resumed, whatever its path follower was authored with.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "game/move_on_path.h"
#include "game/moving_element.h"

class BoatWrapper : public MovingElement {
public:
    void OnCreate() override;
    void OnPause() override;
    void OnResume() override;

    void AllowMovement(bool allow);
    MoveOnPath* PathFollower() const { return pathFollower.Get(); }
    float AnimOffsetY() const { return animOffsetY; }

    template <class T>
    static void DescribeBoat(engine::TypeBuilder<T>& type) {
        type.Field("animBoatMovement", &BoatWrapper::animBoatMovement);
    }
    static void Describe(engine::TypeBuilder<BoatWrapper>& type) { DescribeBoat(type); }

protected:
    engine::Handle<MoveOnPath> pathFollower;
    engine::Handle<engine::Animator> animBoatMovement;
    float animOffsetY = 0;
};
