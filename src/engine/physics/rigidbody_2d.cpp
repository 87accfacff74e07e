// Requested moves, applied by the PhysicsWorld at the start of a step.
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (physics != nullptr) physics->Unregister(*this);
}

void Rigidbody2D::SetBodyType(BodyType value) { bodyType = value; }

void Rigidbody2D::OnCreate() {
    JoinPhysics();
    // Colliders that joined before this rigidbody existed look it up only once.
    for (Collider2D* c : Object().GetComponents<Collider2D>()) c->rigidbody = this;
}

void Rigidbody2D::OnStart() { JoinPhysics(); }

void Rigidbody2D::OnDestroy() {
    if (physics != nullptr) physics->Unregister(*this);
}

void Rigidbody2D::JoinPhysics() {
    if (physics != nullptr || !IsAlive()) return;
    if (PhysicsWorld* p = GetWorld().FindSystem<PhysicsWorld>()) p->Register(*this);
}

void Rigidbody2D::ApplyPendingMove() {
    if (!IsActiveAndEnabled()) return;
    SceneObject& object = Object();
    if (pendingPosition) {
        object.SetPosition({pendingPosition->x, pendingPosition->y, object.Position().z});
        pendingPosition.reset();
    }
    if (pendingRotation) {
        object.SetRotation(*pendingRotation);
        pendingRotation.reset();
    }
}

}  // namespace engine
