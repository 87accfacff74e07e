// Draws a sprite at its object's place in the world. The sprite's size in world
// units is its picture's natural size divided by pixelsPerUnit, times the
// object's world scale. Higher sorting orders draw on top.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/render/graphic.h"

namespace engine {

class SpriteRenderer : public Graphic {
public:
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    float PixelsPerUnit() const { return pixelsPerUnit; }

    /// Whether the renderer was inside some camera's view at the last drawn frame.
    bool IsVisible() const { return visible; }
    /// World-space bounds at the last drawn frame (axis-aligned, rotation included).
    Rect Bounds() const { return bounds; }

    static void Describe(TypeBuilder<SpriteRenderer>& type) {
        Graphic::Describe(type);
        type.Field("flipY", &SpriteRenderer::flipY)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("sortingOrder", &SpriteRenderer::sortingOrder)
            .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    }

private:
    friend class RenderSystem;
    bool flipY = false;
    bool flipX = false;
    int sortingOrder = 0;
    float pixelsPerUnit = 100;
    bool visible = false;
    Rect bounds;
    // The picture's natural size as last read, for SpriteVersion() naturalVersion.
    uint32_t naturalVersion = 0;
    std::optional<Vec2> natural;
    // Where the authored sprite sits in the world, worked out from its
    // object's world transform when the transform clock read placedAt (0: not
    // yet), so a sprite that stands still is not placed again every frame.
    struct Placement {
        Vec2 centre;
        float width = 0;
        float height = 0;
        float rotation = 0;
        bool mirrorX = false;
        bool mirrorY = false;
    };
    Placement placement;
    uint64_t placedAt = 0;
};

}  // namespace engine
