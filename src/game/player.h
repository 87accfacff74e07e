// The hull of the player's boat, on its child "Player": a bullet or a pirate
// boat that touches it stops the boat, turns the hull to debris and starts the
// death sequence.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"

class PlayerWrapper;

class Player : public engine::Component {
public:
    static constexpr const char* TAG_BULLET = "Bullet";
    static constexpr const char* TAG_PIRATE_BOAT = "PirateBoat";

    void OnCreate() override;
    void OnTriggerBegin(engine::SceneObject& other) override;

    static void Describe(engine::TypeBuilder<Player>& type) { type.Field("debris", &Player::debris); }

private:
    engine::Handle<PlayerWrapper> playerWrapper;
    engine::AssetRef debris;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
};
