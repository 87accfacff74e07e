// A cannon ball: flies in a straight line at constant velocity, moved through
// its physics body so contacts are reported, and goes back to its pool when it
// leaves the view or hits the boat. It registers with the level each time it
// is fired and leaves each time it is freed.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/moving_element.h"

class Bullet : public MovingElement {
public:
    /// Fires the bullet: sets its velocity, registers it and resumes it.
    void Initialize(engine::Vec2 speed);
    /// Frees it: hides its object (free in its pool again) and unregisters it.
    void Destroy();

    engine::Vec2 Speed() const { return speed; }
    void SetSpeed(engine::Vec2 value) { speed = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnBecameInvisible() override { Destroy(); }

private:
    engine::Vec2 speed;
    engine::Vec2 newPosition;
    engine::Handle<engine::Rigidbody2D> rigidBody;
};
