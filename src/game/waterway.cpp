/*
 * Lays out buoys and dots once at start, then sets the dots' alpha from the boat's distance on
 * each update. OnStart stores each dot's sprite handle and position in `dots`, which OnUpdate and
 * StrengthNear both walk. Buoys are only counted, so they do not fade.
 */
#include "game/waterway.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/editor_path.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;

float Length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// Creates one mark as a child of this object, with `heading` in degrees. The renderer is returned
// so that the caller can set the alpha and keep a handle.
engine::SpriteRenderer& Waterway::Mark(const char* name, const engine::AssetRef& sprite, engine::Vec2 at, float heading,
                                       int order) {
    engine::SceneObject& mark = GetWorld().CreateObject(name, &Object());
    mark.SetPosition({at.x, at.y, 0});
    mark.SetRotation(heading);
    auto& renderer = mark.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(order);
    return renderer;
}

void Waterway::OnStart() {
    EditorPath* waterway = path.Get();
    if (waterway == nullptr || waterway->Count() < 2) {
        engine::Log::Error("Waterway: path is missing or has fewer than two waypoints");
        return;
    }
    std::vector<engine::Vec2> points;
    for (size_t i = 0; i < waterway->Count(); ++i) {
        engine::Vec3 p = waterway->WaypointPosition(static_cast<int>(i));
        points.push_back({p.x, p.y});
    }
    // A buoy where the boat turns and at the start, where a reversal turns it
    // back; the end has the red cross.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (buoy.IsSet()) {
            Mark("Buoy", buoy, points[i], 0, BUOY_ORDER);
            ++buoys;
        }
    }
    if (!dot.IsSet()) return;
    // Dots at even spacing along the whole path, the spacing running on
    // across the turns, each laid along its stretch.
    float carried = DOT_SPACING / 2;
    // `carried` is the distance from the start of a stretch to its first dot. A first stretch of
    // length 2 has places at 0.275, 0.825, 1.375 and 1.925; the next would be 2.475, so the second
    // stretch starts at 0.475.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vec2 a = points[i], b = points[i + 1];
        engine::Vec2 d{b.x - a.x, b.y - a.y};
        float length = Length(d);
        // Two waypoints at one spot give no direction and would divide by zero below; `carried`
        // passes on unchanged.
        if (length <= 0) continue;
        float heading = std::atan2(d.y, d.x) * RADIANS_TO_DEGREES;
        float s = carried;
        for (; s < length; s += DOT_SPACING) {
            engine::Vec2 at{a.x + d.x * s / length, a.y + d.y * s / length};
            bool nearBuoy = (buoy.IsSet() && s < BUOY_GAP) ||
                            (buoy.IsSet() && i + 2 < points.size() && length - s < BUOY_GAP) ||
                            (i + 2 == points.size() && length - s < BUOY_GAP * 1.5f);  // the red cross
            // A skipped dot still uses up its place, so the spacing of the others holds.
            if (nearBuoy) continue;
            engine::SpriteRenderer& sprite = Mark("Dot", dot, at, heading, DOT_ORDER);
            sprite.SetAlpha(dotAlpha);
            dots.push_back({engine::Handle<engine::SpriteRenderer>(&sprite), at});
        }
        carried = s - length;
    }
}

void Waterway::OnUpdate() {
    engine::SceneObject* ship = boat.Get();
    if (ship == nullptr) return;
    engine::Vec3 p = ship->Position();
    for (Dot& d : dots) {
        engine::SpriteRenderer* sprite = d.sprite.Get();
        if (sprite == nullptr) continue;
        float distance = Length({d.at.x - p.x, d.at.y - p.y});
        // t runs from 0 at CLEAR_RADIUS to 1 at FADE_RADIUS, and the cubic below eases both ends.
        // At 1.275 units t is 0.5, which gives half of dotAlpha.
        float t = std::clamp((distance - CLEAR_RADIUS) / (FADE_RADIUS - CLEAR_RADIUS), 0.0f, 1.0f);
        sprite->SetAlpha(dotAlpha * t * t * (3 - 2 * t));
    }
}

float Waterway::StrengthNear(engine::Vec2 point, float& distance) const {
    // Stays -1 when no dot has a live sprite, which also marks that no nearest dot has been found
    // yet.
    distance = -1;
    float strength = 0;
    for (const Dot& d : dots) {
        const engine::SpriteRenderer* sprite = d.sprite.Get();
        if (sprite == nullptr) continue;
        float here = Length({d.at.x - point.x, d.at.y - point.y});
        if (distance < 0 || here < distance) {
            distance = here;
            // Dividing by dotAlpha undoes the base alpha, so a dot at full strength answers 1; a
            // dotAlpha of 0 answers 0.
            strength = dotAlpha > 0 ? sprite->Alpha() / dotAlpha : 0;
        }
    }
    return strength;
}
