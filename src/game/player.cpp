/*
 * Turns a trigger contact into the death of the player's boat. OnTriggerBegin drops contacts while
 * the level is clear and those with other tags, deals with the thing that hit, stops the boat's
 * own follower, swaps the sprite and hands over to the PlayerWrapper found on the parent at
 * creation.
 */
#include "game/player.h"

#include "engine/core/scene_object.h"
#include "game/bullet.h"
#include "game/level_controller.h"
#include "game/move_on_path.h"
#include "game/player_wrapper.h"

void Player::OnCreate() {
    if (engine::SceneObject* parent = Object().Parent()) playerWrapper = parent->GetComponent<PlayerWrapper>();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void Player::OnTriggerBegin(engine::SceneObject& other) {
    // A boat that has reached the cross has won: a contact in the step after
    // its last move does not turn the clear into a loss.
    PlayerWrapper* owner = playerWrapper.Get();
    if (LevelController* level = owner != nullptr ? owner->GetLevelController() : nullptr;
        level != nullptr && level->GetGameState() == GameState::LevelClear) {
        return;
    }
    if (other.CompareTag(TAG_BULLET)) {
        if (Bullet* bullet = other.GetComponent<Bullet>()) bullet->Destroy();
    } else if (other.CompareTag(TAG_PIRATE_BOAT)) {
        if (MoveOnPath* pirate = other.GetComponentInParent<MoveOnPath>()) pirate->AllowMovement = false;
    } else {
        return;
    }
    PlayerWrapper* wrapper = playerWrapper.Get();
    if (wrapper != nullptr) {
        // Taps cannot turn the boat from here on, because ChangeDirection refuses while this is
        // false.
        if (MoveOnPath* follower = wrapper->PathFollower()) follower->AllowMovement = false;
    }
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get(); sprite != nullptr && debris.IsSet()) {
        sprite->SetSprite(debris);
    }
    // Contacts can repeat; the wrapper acts only on the first.
    if (wrapper != nullptr) wrapper->OnDeadlyCollision();
}
