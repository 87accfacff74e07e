// The layout pass: places every RectTransform under every canvas on the
// screen, lays out vertical groups, clamps scroll views, and lists the UI
// graphics in draw order for the renderer and for hit-testing.
#pragma once

#include <vector>

#include "engine/math.h"

namespace engine {

class Canvas;
class RectTransform;
class SceneObject;
class UiGraphic;
class World;

/// One graphic to draw. The pointers are valid until the end of the frame in
/// which the list was made; keep none across frames.
struct UiDrawItem {
    UiGraphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// The nearest RectTransform at or above the graphic's object; nullptr when
    /// there is none below the canvas, and the graphic covers the canvas.
    RectTransform* rect = nullptr;

    /// Where to draw, in screen pixels (origin bottom left); live, so it
    /// follows a scroll made after the pass.
    Rect ScreenRect() const;
    bool IsClipped() const;
    /// Draw only inside this, when IsClipped.
    Rect ClipRect() const;
    /// Pixels per canvas unit, for font sizes.
    float Scale() const;
    /// Whether a pointer at `p` hits it: a raycast target, active and enabled,
    /// inside its rectangle and its clip.
    bool Hits(Vec2 p) const;
};

/// Lays out every active and enabled canvas of the loaded scenes for a screen
/// of that size and returns their graphics in draw order: canvases by rising
/// sorting order (ties in hierarchy order), each depth first in hierarchy
/// order, so later items are drawn over earlier ones. A canvas below another
/// canvas is laid out as a plain element of the outer one. Objects without a
/// RectTransform take their parent's rectangle. Not to be called from a
/// pointer handler.
std::vector<UiDrawItem> LayoutCanvases(World& world, int screenWidth, int screenHeight);
/// The same into `items` (emptied first), which keeps its capacity from call to call.
void LayoutCanvases(World& world, int screenWidth, int screenHeight, std::vector<UiDrawItem>& items);

/// Places `rect` and its subtree again inside the parent rectangle of the last
/// pass; for moves between passes (a scroll). Does nothing before the first pass.
void RelayoutSubtree(RectTransform& rect);

/// The topmost object whose graphic `p` hits, or nullptr.
SceneObject* RaycastUi(const std::vector<UiDrawItem>& items, Vec2 p);

}  // namespace engine
