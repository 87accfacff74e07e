// Registration of the physics component types.
#include "engine/core/component_registry.h"
#include "engine/engine_components.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

// Ties the three concrete collider shapes and the rigidbody to their registered type names;
// Collider2D itself is left out because an abstract class cannot be instantiated.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<BoxCollider2D>("BoxCollider2D");
    registry.Add<CircleCollider2D>("CircleCollider2D");
    registry.Add<PolygonCollider2D>("PolygonCollider2D");
    registry.Add<Rigidbody2D>("Rigidbody2D");
}

}  // namespace engine
