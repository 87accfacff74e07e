// The shapes that take part in 2D physics. A collider gives its object a
// shape in the world's PhysicsWorld; a trigger collider reports the colliders
// it overlaps through OnTriggerBegin and OnTriggerEnd of its object's
// components (and of the other object's components).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class b2Body;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// Base of the collider shapes. Sizes are in the object's local units and
/// follow its world scale; the shape sits at `offset` from the object.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger; }
    /// Takes effect at the next physics step; a collider that stops being a
    /// trigger ends its trigger contacts with other solid colliders.
    void SetTrigger(bool value);
    Vec2 Offset() const { return offset; }
    /// Takes effect at the next physics step.
    void SetOffset(Vec2 value);
    /// Order of creation among all colliders; trigger calls of one step are
    /// delivered in this order.
    uint32_t Sequence() const { return sequence; }
    /// Whether the collider is known to a PhysicsWorld (false when the world has none).
    bool IsRegistered() const { return physics != nullptr; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

protected:
    Collider2D();
    /// Makes the next physics step build the shape again; derived setters call it.
    void ShapeChanged() { shapeDirty = true; }
    /// Adds the fixtures of this shape to `body`, sizes multiplied by `scale`.
    /// Called by the PhysicsWorld outside the Box2D step only.
    virtual void BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const = 0;

    template <class T>
    static void DescribeCollider(TypeBuilder<T>& type) {
        type.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void JoinPhysics();

    bool isTrigger = false;
    Vec2 offset;

    // Kept by the PhysicsWorld. The world's registry holds a plain pointer to
    // this collider, which is safe because the destructor always leaves it.
    uint32_t sequence;
    PhysicsWorld* physics = nullptr;
    b2Body* body = nullptr;
    size_t registryIndex = 0;
    Handle<Rigidbody2D> rigidbody;
    Vec2 builtScale{0, 0};
    bool shapeDirty = true;
    uint64_t lastDeactivated = 0;  // the PhysicsWorld's deactivation count when its object last stopped being active
};

/// An axis-aligned box in the object's space, turned with the object.
class BoxCollider2D final : public Collider2D {
public:
    Vec2 Size() const { return size; }
    /// Takes effect at the next physics step.
    void SetSize(Vec2 value);

    static void Describe(TypeBuilder<BoxCollider2D>& type) {
        DescribeCollider(type);
        type.Field("size", &BoxCollider2D::size);
    }

private:
    void BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const override;
    Vec2 size{1, 1};
};

/// A circle; a non-uniform scale uses the larger of the two factors.
class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius; }
    /// Takes effect at the next physics step.
    void SetRadius(float value);

    static void Describe(TypeBuilder<CircleCollider2D>& type) {
        DescribeCollider(type);
        type.Field("radius", &CircleCollider2D::radius);
    }

private:
    void BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const override;
    float radius = 0.5f;
};

/// A simple polygon (convex or not, either winding) given by its corners in
/// the object's space. Polygons that are not convex or have more corners than
/// Box2D takes are split into triangles; a polygon without area has no shape.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points; }
    /// Takes effect at the next physics step; keeps no reference to its argument.
    void SetPoints(std::vector<Vec2> value);

    static void Describe(TypeBuilder<PolygonCollider2D>& type) {
        DescribeCollider(type);
        type.Field("points", &PolygonCollider2D::points);
    }

private:
    void BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const override;
    std::vector<Vec2> points;
};

}  // namespace engine
