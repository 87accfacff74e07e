/*
 * Moves a pooled projectile by its velocity at each fixed step. A shot begins with Initialize and
 * ends with Destroy, after which the same object can be fired again with a new velocity.
 */
#include "game/bullet.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

void Bullet::OnCreate() {
    MovingElement::OnCreate();
    rigidBody = GetComponent<engine::Rigidbody2D>();
}

void Bullet::OnStart() { poolable = true; }

void Bullet::Initialize(engine::Vec2 value) {
    // Pooled bullets are taken before their first frame; they never register on their own.
    poolable = true;
    speed = value;
    Register();
    OnResume();
}

void Bullet::Destroy() {
    Object().SetActive(false);
    Unregister();
}

void Bullet::OnFixedUpdate() {
    if (paused) return;
    engine::Vec3 position = Object().Position();
    float step = GetWorld().Time().FixedDeltaTime();
    // With speed (3, 4) and a step of 0.02 s the bullet advances by (0.06, 0.08).
    newPosition = {position.x + speed.x * step, position.y + speed.y * step};
    if (engine::Rigidbody2D* body = rigidBody.Get()) {
        body->MovePosition(newPosition);
    } else {
        // Without a body the object is placed directly and keeps its depth.
        Object().SetPosition({newPosition.x, newPosition.y, position.z});
    }
}
