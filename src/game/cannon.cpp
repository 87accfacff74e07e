/*
 * Runs a cannon as two cooperating parts: a per-frame update that turns the shooter, and one
 * long-lived routine that waits, fires and cools down. They meet in the state, which stops the
 * turning during a volley, and in currentAngle, which the update writes and CreateBullet reads.
 * Trigger callbacks only set the range flag; the routine polls it. OnStart must fill the bullet
 * pool before it starts the routine.
 */
#include "game/cannon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/angles.h"
#include "game/bullet.h"
#include "game/corsavo_audio_manager.h"

namespace {

constexpr const char* TAG_PLAYER = "Player";
constexpr const char* TRIGGER_SHOT = "Shot";

}  // namespace

void Cannon::Describe(engine::TypeBuilder<Cannon>& type) {
    type.Field("Behavior", &Cannon::Behavior)
        .Field("InitialWaitTime", &Cannon::InitialWaitTime)
        .Field("CoolDownTime", &Cannon::CoolDownTime)
        .Field("BulletSpeed", &Cannon::BulletSpeed)
        .Field("AngularSpeed", &Cannon::AngularSpeed)
        .Field("AngleRange", &Cannon::AngleRange)
        .Field("Bullet", &Cannon::Bullet)
        .Field("BulletOriginSingle", &Cannon::BulletOriginSingle)
        .Field("BulletOriginTriple", &Cannon::BulletOriginTriple)
        .Field("BulletShooterSingle", &Cannon::BulletShooterSingle)
        .Field("BulletShooterTriple", &Cannon::BulletShooterTriple)
        .Field("BurstCount", &Cannon::BurstCount)
        .Field("HoleCount", &Cannon::HoleCount)
        .Field("FireAnimatorSingle", &Cannon::FireAnimatorSingle)
        .Field("FireAnimatorTriple", &Cannon::FireAnimatorTriple);
}

void Cannon::OnCreate() {
    MovingElement::OnCreate();
    // Looked up once at creation; when the handle yields no object, AimToPlayer leaves the shooter
    // where it stands.
    player = GetWorld().FindWithTag(TAG_PLAYER);
}

void Cannon::OnStart() {
    Register();
    playerInRange = false;
    // The hole count picks which of the two shooters is shown, and Shooter() picks by the same
    // value, so the visible one is the one that turns. A change of HoleCount after the start would
    // not switch the objects.
    if (engine::SceneObject* single = BulletShooterSingle.Get()) single->SetActive(HoleCount == HoleCountType::Single);
    if (engine::SceneObject* triple = BulletShooterTriple.Get()) triple->SetActive(HoleCount == HoleCountType::Triple);
    bulletsPool.Initialize(Bullet, InitialBulletPoolSize);
    StartRoutine(DoMainCannonBehaviour());
}

bool Cannon::IsInverted() const { return Object().LocalScale().x < 0; }

engine::SceneObject* Cannon::Shooter() const {
    return HoleCount == HoleCountType::Triple ? BulletShooterTriple.Get() : BulletShooterSingle.Get();
}

void Cannon::OnTriggerBegin(engine::SceneObject& other) {
    if (other.CompareTag(TAG_PLAYER)) playerInRange = true;
}

void Cannon::OnTriggerEnd(engine::SceneObject& other) {
    if (other.CompareTag(TAG_PLAYER)) playerInRange = false;
}

void Cannon::OnUpdate() {
    // Holding the shooter still for the whole volley also freezes currentAngle, so every shot of a
    // burst flies by the same base angle. Turning resumes once the state becomes CoolingDown.
    if (paused || state == CannonState::Shooting) return;
    engine::SceneObject* shooter = Shooter();
    if (shooter == nullptr) return;
    if (Behavior == CannonBehavior::AutomaticRotation) {
        AutoRotate();
    } else {
        AimToPlayer();
    }
    float heading = angles::Normalize360(shooter->Rotation());
    // Folds the heading into (-180, 180]: 350 becomes -10, while 180 stays 180.
    currentAngle = heading > 180 ? heading - 360 : heading;
}

// Sweeps around the rotation the shooter started with. The counter holds the turn made since then,
// apart from the rotation itself, so the limits hold for any starting angle. With AngleRange 90
// the sweep reverses past 45 and past -45.
void Cannon::AutoRotate() {
    engine::SceneObject& shooter = *Shooter();
    float step = AngularSpeed * GetWorld().Time().DeltaTime();
    if (angleGoesForward) {
        autoAngleCounter += step;
        shooter.SetLocalRotation(shooter.LocalRotation() + step);
        // The limit is tested after the step, so the sweep can overshoot it by up to one step
        // before it turns back.
        if (autoAngleCounter > AngleRange * 0.5f) angleGoesForward = false;
    } else {
        autoAngleCounter -= step;
        shooter.SetLocalRotation(shooter.LocalRotation() - step);
        if (autoAngleCounter < -AngleRange * 0.5f) angleGoesForward = true;
    }
}

void Cannon::AimToPlayer() {
    engine::SceneObject& shooter = *Shooter();
    engine::SceneObject* target = player.Get();
    if (target == nullptr) return;
    engine::Vec3 from = shooter.Position();
    engine::Vec3 to = target->Position();
    float a = angles::Heading(to.x - from.x, to.y - from.y);
    bool inverted = IsInverted();
    // Mirrors the heading about the vertical axis, so that 0 means straight ahead for a mirrored
    // cannon too: a target at 170 gives 10, one at -170 gives -10.
    if (inverted) a = a > 0 ? 180 - a : -180 - a;
    float c = std::clamp(a, -AngleRange * 0.5f, AngleRange * 0.5f);
    // The mirrored goal changes sign, and CreateBullet adds the half turn back. With AngleRange
    // 90, a target at 120 gives 60, is clamped to 45, and the goal is -45; the shot then leaves at
    // 135.
    float goal = inverted ? -c : c;
    float maxStep = AngularSpeed * GetWorld().Time().DeltaTime();
    float current = shooter.Rotation();
    // Takes the shorter way round and at most one frame's turn: from 350 to a goal of 10 the
    // difference is 20, not -340. At 60 degrees per second and a frame of 1/60 s the shooter turns
    // by at most 1 degree.
    float turn = std::clamp(angles::DeltaAngle(current, goal), -maxStep, maxStep);
    shooter.SetRotation(current + turn);
}

engine::Routine Cannon::PausableWaitForSeconds(double seconds) {
    double elapsed = 0;
    // Every slice has the same length, so a wait can run over: 0.25 s takes three slices of 0.1 s.
    // For zero seconds the loop is skipped and only the closing frame is waited.
    double step = std::min(seconds, WAIT_SLICE);
    while (elapsed < seconds) {
        co_await engine::WaitRealSeconds(step);
        // The flag is read when the slice ends, so a slice that ends paused adds nothing and the
        // wait goes on for as long as the pause lasts.
        if (!paused) elapsed += step;
    }
    co_await engine::NextFrame();
}

// The only place that starts a volley. It awaits Fire, which in turn awaits the cool-down, so
// volleys of one cannon cannot overlap.
engine::Routine Cannon::DoMainCannonBehaviour() {
    state = CannonState::Initial;
    co_await PausableWaitForSeconds(InitialWaitTime);
    state = CannonState::Prepared;
    for (;;) {
        if (state == CannonState::Prepared && playerInRange) {
            co_await Fire();
        } else {
            // Without this wait the loop would never yield while the player is out of range.
            co_await engine::WaitRealSeconds(FireCheckTimeSeconds);
        }
    }
}

#if defined(__clang__) && __clang_major__ < 15
// clang 14 crashes splitting this coroutine when it optimises it.
[[clang::optnone]]
#endif
engine::Routine
Cannon::WhilePaused() {
    while (paused) co_await engine::NextFrame();
}

engine::Routine Cannon::Fire() {
    state = CannonState::Shooting;
    co_await PausableWaitForSeconds(SecondsBeforeShot);
    // A BurstCount of 0 or less fires nothing, yet the waits around the loop and the cool-down
    // still run.
    for (int i = 0; i < BurstCount; ++i) {
        // A wait ends a frame after its last slice; the level may have paused in that frame.
        co_await WhilePaused();
        if (HoleCount == HoleCountType::Single) {
            if (engine::Animator* muzzle = FireAnimatorSingle.Get()) muzzle->SetTrigger(TRIGGER_SHOT);
            if (engine::SceneObject* origin = BulletOriginSingle.Get()) CreateBullet(origin->Position(), 0);
            CorsavoAudioManager::PlayShot();
        } else {
            for (size_t k = 0; k < 3; ++k) {
                // Either list may hold fewer than three entries: a missing muzzle means no
                // animation and an offset of 0, a missing origin means no bullet. The shot sound
                // plays for each of the three barrels regardless.
                engine::Animator* muzzle = k < FireAnimatorTriple.size() ? FireAnimatorTriple[k].Get() : nullptr;
                engine::SceneObject* origin = k < BulletOriginTriple.size() ? BulletOriginTriple[k].Get() : nullptr;
                float offset = muzzle != nullptr ? angles::Normalize360(muzzle->Object().Rotation()) : 0;
                if (origin != nullptr) CreateBullet(origin->Position(), offset);
                if (muzzle != nullptr) muzzle->SetTrigger(TRIGGER_SHOT);
                CorsavoAudioManager::PlayShot();
            }
        }
        // Pauses between shots but not after the last. A burst of 3 takes nominally 0.1 + 2 * 0.5
        // + 0.5 = 1.6 s of unpaused time before the cool-down.
        if (BurstCount >= 2 && i < BurstCount - 1) co_await PausableWaitForSeconds(SecondsBurst);
    }
    co_await PausableWaitForSeconds(SecondsAfterShot);
    state = CannonState::CoolingDown;
    co_await CoolDown();
}

engine::Routine Cannon::CoolDown() {
    co_await PausableWaitForSeconds(CoolDownTime);
    state = CannonState::Prepared;
}

void Cannon::CreateBullet(engine::Vec3 position, float offsetDegrees) {
    // Inside Cannon the plain name Bullet is the template field, so the component class has to be
    // written ::Bullet. When the pool yields no object the shot is dropped.
    engine::SceneObject* member = bulletsPool.GetPooledObject(Bullet);
    if (member == nullptr) return;
    member->SetActive(true);
    member->SetPosition(position);
    // A mirrored cannon faces the other way, hence the half turn. With currentAngle -10 and no
    // offset the angle is 170, which at BulletSpeed 5 gives a velocity of about (-4.92, 0.87).
    float angle = currentAngle + offsetDegrees + (IsInverted() ? 180.0f : 0.0f);
    float radians = angle * angles::DEG2RAD;
    ::Bullet* bullet = member->GetComponent<::Bullet>();
    if (bullet != nullptr) bullet->Initialize({BulletSpeed * std::cos(radians), BulletSpeed * std::sin(radians)});
}
