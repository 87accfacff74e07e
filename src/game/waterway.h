// The player's waterway drawn on the sea: a dotted line along the boat's whole
// path, ahead of it whichever way it travels, and a small buoy at every turn,
// so the player can read where a tap will send the boat. The marks are quiet
// (pale and small, under every boat, bullet and cannon) and fade out around
// the boat, so its hull and wake stay clear. The goal keeps its red cross.
#pragma once

#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"
#include "game/editor_path.h"

class Waterway : public engine::Component {
public:
    /// World units between two dots along the path.
    static constexpr float DOT_SPACING = 0.55f;
    /// No dot nearer a buoy than this, so a turn reads as one mark.
    static constexpr float BUOY_GAP = 0.4f;
    /// Dots nearer the boat than this are not drawn; from FADE_RADIUS on they are at full strength.
    static constexpr float CLEAR_RADIUS = 0.75f;
    static constexpr float FADE_RADIUS = 1.8f;
    /// Below everything that moves, above the sea and the islands.
    static constexpr int DOT_ORDER = -3;
    static constexpr int BUOY_ORDER = -2;

    /// Lays out the marks under its own object, from the path as it stands
    /// before the first frame. Without a path of two waypoints it logs the
    /// authoring fault and draws nothing.
    void OnStart() override;
    /// Fades the dots near the boat.
    void OnUpdate() override;

    /// Dots and buoys laid out (the tests and the level tools count them).
    size_t DotCount() const { return dots.size(); }
    size_t BuoyCount() const { return buoys; }
    /// The strength (0 to 1) of the dot nearest to `point`, and its distance.
    float StrengthNear(engine::Vec2 point, float& distance) const;

    static void Describe(engine::TypeBuilder<Waterway>& type) {
        type.Field("path", &Waterway::path)
            .Field("boat", &Waterway::boat)
            .Field("dot", &Waterway::dot)
            .Field("buoy", &Waterway::buoy)
            .Field("dotAlpha", &Waterway::dotAlpha);
    }

private:
    struct Dot {
        engine::Handle<engine::SpriteRenderer> sprite;
        engine::Vec2 at;
    };
    engine::SpriteRenderer& Mark(const char* name, const engine::AssetRef& sprite, engine::Vec2 at, float heading,
                                 int order);

    engine::Handle<EditorPath> path;
    engine::Handle<engine::SceneObject> boat;
    engine::AssetRef dot;
    engine::AssetRef buoy;
    float dotAlpha = 0.5f;
    std::vector<Dot> dots;
    size_t buoys = 0;
};
