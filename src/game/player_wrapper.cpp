/*
 * Joins the player's boat to its path follower and to the callbacks for the start and end of
 * dying. Each update reads the follower's direction to place the animation, and a tap is passed on
 * to the follower. A deadly collision plays the sound, runs the start callback and then triggers
 * the explosion; OnExplosionFinish later runs the end callback.
 */
#include "game/player_wrapper.h"

#include "engine/core/scene_object.h"
#include "game/corsavo_audio_manager.h"

void PlayerWrapper::OnStart() {
    BoatWrapper::OnStart();
    hasStartedDying = false;
}

void PlayerWrapper::OnUpdate() {
    // Runs paused or not: the animation always sits on the side the hull is on.
    MoveOnPath* follower = pathFollower.Get();
    engine::Animator* anim = animBoatMovement.Get();
    if (follower == nullptr || anim == nullptr) return;
    bool forward = follower->Forward();
    engine::SceneObject& animObject = anim->Object();
    tempLocalPos = animObject.LocalPosition();
    tempLocalPos.y = forward ? animOffsetY : -animOffsetY;
    animObject.SetLocalPosition(tempLocalPos);
    animObject.SetLocalScale(forward ? vector111 : vector1_11);
}

void PlayerWrapper::OnTap() {
    MoveOnPath* follower = pathFollower.Get();
    if (follower == nullptr) return;
    // Asked before the reversal, which can itself clear AllowMovement.
    if (follower->AllowMovement) CorsavoAudioManager::PlayBoatFlip();
    follower->ChangeDirection();
}

void PlayerWrapper::OnDeadlyCollision() {
    if (hasStartedDying) return;
    // Set before the callback runs, so a further contact raised from it cannot start the sequence
    // twice.
    hasStartedDying = true;
    CorsavoAudioManager::PlayDeath();
    if (onStartDying) {
        std::function<void()> callback = onStartDying;
        callback();
    }
    engine::Animator* explosion = explosionAnimator.Get();
    MoveOnPath* follower = pathFollower.Get();
    if (explosion != nullptr && follower != nullptr && !follower->Forward()) {
        engine::SceneObject& explosionObject = explosion->Object();
        if (auto* sprite = explosionObject.GetComponent<engine::SpriteRenderer>()) sprite->SetFlipY(true);
        engine::Vec3 local = explosionObject.LocalPosition();
        // Negating y suits a single pass only: 0.5 becomes -0.5, and a second pass would bring it
        // back. The hasStartedDying check above prevents that.
        explosionObject.SetLocalPosition({local.x, -local.y, local.z});
    }
    if (engine::Animator* anim = animBoatMovement.Get()) anim->Object().SetActive(false);
    if (explosion != nullptr) explosion->SetTrigger("Explode");
}

void PlayerWrapper::OnExplosionFinish() {
    if (onFinishDying) {
        std::function<void()> callback = onFinishDying;
        callback();
    }
}
