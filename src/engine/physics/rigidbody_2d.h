// Moves an object through the physics instead of by setting its transform, so
// its colliders sweep to the new place at a physics step. Everything in the
// game moves this way; nothing is pushed by contacts.
#pragma once

#include <optional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;

class Rigidbody2D final : public Component {
public:
    enum class BodyType { Kinematic, Static };

    ~Rigidbody2D() override;

    BodyType GetBodyType() const { return bodyType; }
    /// Takes effect at the next physics step.
    void SetBodyType(BodyType value);

    /// Moves the object to `position` (world space) at the next physics step;
    /// the last request before the step wins. Without a PhysicsWorld in the
    /// world, or while the rigidbody is not active and enabled, the request waits.
    void MovePosition(Vec2 position) { pendingPosition = position; }
    /// Turns the object to `degrees` (world space) at the next physics step, as MovePosition.
    void MoveRotation(float degrees) { pendingRotation = degrees; }
    /// Whether a move waits for the next physics step.
    bool HasPendingMove() const { return pendingPosition.has_value() || pendingRotation.has_value(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Rigidbody2D>& type) { type.Field("bodyType", &Rigidbody2D::bodyType); }

private:
    friend class PhysicsWorld;

    void JoinPhysics();
    /// Called by the PhysicsWorld at the start of a step.
    void ApplyPendingMove();

    BodyType bodyType = BodyType::Kinematic;
    std::optional<Vec2> pendingPosition;
    std::optional<float> pendingRotation;
    PhysicsWorld* physics = nullptr;  // kept by the PhysicsWorld
    size_t registryIndex = 0;
};

template <>
struct EnumNames<Rigidbody2D::BodyType> {
    static constexpr std::pair<Rigidbody2D::BodyType, const char*> Values[] = {
        {Rigidbody2D::BodyType::Kinematic, "Kinematic"},
        {Rigidbody2D::BodyType::Static, "Static"},
    };
};

}  // namespace engine
