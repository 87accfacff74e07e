// A cannon of the level: its shooter sweeps or turns toward the boat, and
// while the boat is in range it fires volleys from one barrel or three, once
// or in a burst, then cools down. All its timing stops while the level is
// paused. Bullets come from its own pool.
#pragma once

#include <array>
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/moving_element.h"
#include "game/pool.h"

class Cannon : public MovingElement {
public:
    enum class CannonBehavior : int32_t { AutomaticRotation = 0, AimToPlayer = 1 };
    enum class HoleCountType : int32_t { Single = 0, Triple = 1 };
    enum class CannonState : int32_t { Initial = 0, Prepared = 1, Shooting = 2, CoolingDown = 3 };

    static constexpr double FireCheckTimeSeconds = 0.01;
    static constexpr double SecondsBeforeShot = 0.1;
    static constexpr double SecondsBurst = 0.5;
    static constexpr double SecondsAfterShot = 0.5;
    static constexpr int InitialBulletPoolSize = 6;
    /// Longest slice of a pausable wait; a slice in which the level was paused does not count.
    /// Waits count in double: 0.1f is a hair over six frames of 1/60 s and would cost a seventh.
    static constexpr double WAIT_SLICE = 0.1;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(engine::SceneObject& other) override;
    void OnTriggerEnd(engine::SceneObject& other) override;

    bool PlayerInRange() const { return playerInRange; }
    void SetPlayerInRange(bool value) { playerInRange = value; }
    CannonState State() const { return state; }
    float CurrentAngle() const { return currentAngle; }
    const Pool& BulletsPool() const { return bulletsPool; }
    /// Mirrored: its own local x scale is negative.
    bool IsInverted() const;
    engine::SceneObject* Shooter() const;

    CannonBehavior Behavior = CannonBehavior::AutomaticRotation;
    float InitialWaitTime = 0;
    float CoolDownTime = 1;
    float BulletSpeed = 5;
    float AngularSpeed = 0;
    float AngleRange = 0;
    engine::TemplateRef Bullet;
    engine::Handle<engine::SceneObject> BulletOriginSingle;
    std::vector<engine::Handle<engine::SceneObject>> BulletOriginTriple;
    engine::Handle<engine::SceneObject> BulletShooterSingle;
    engine::Handle<engine::SceneObject> BulletShooterTriple;
    int32_t BurstCount = 1;
    HoleCountType HoleCount = HoleCountType::Single;
    engine::Handle<engine::Animator> FireAnimatorSingle;
    std::vector<engine::Handle<engine::Animator>> FireAnimatorTriple;

    static void Describe(engine::TypeBuilder<Cannon>& type);

private:
    engine::Routine DoMainCannonBehaviour();
    engine::Routine Fire();
    engine::Routine CoolDown();
    /// Waits `seconds` of unpaused time in slices of at most WAIT_SLICE, then one more frame.
    engine::Routine PausableWaitForSeconds(double seconds);
    /// Returns at once unless paused; then at the first frame after the resume.
    engine::Routine WhilePaused();

    void AutoRotate();
    void AimToPlayer();
    void CreateBullet(engine::Vec3 position, float offsetDegrees);

    Pool bulletsPool;
    bool angleGoesForward = true;
    float currentAngle = 0;
    float autoAngleCounter = 0;
    engine::Handle<engine::SceneObject> player;
    CannonState state = CannonState::Initial;
    bool playerInRange = false;
};

template <>
struct engine::EnumNames<Cannon::CannonBehavior> {
    static constexpr std::pair<Cannon::CannonBehavior, const char*> Values[] = {
        {Cannon::CannonBehavior::AutomaticRotation, "AutomaticRotation"},
        {Cannon::CannonBehavior::AimToPlayer, "AimToPlayer"},
    };
};

template <>
struct engine::EnumNames<Cannon::HoleCountType> {
    static constexpr std::pair<Cannon::HoleCountType, const char*> Values[] = {
        {Cannon::HoleCountType::Single, "Single"},
        {Cannon::HoleCountType::Triple, "Triple"},
    };
};
