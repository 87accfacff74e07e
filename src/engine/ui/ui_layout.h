// The layout pass: places every RectTransform under every canvas on the
// screen, lays out vertical groups, clamps scroll views, and lists the UI
// graphics in draw order for the renderer and for hit-testing.
#pragma once

#include <cstdint>

#include <vector>

#include "engine/core/math.h"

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

/// A caller's last layout pass: lays out again only when the scene's
/// structure, the screen or a layout value changed since (see
/// ui_layout_generation.h), so a frame where nothing moved costs nothing.
class UiLayoutCache {
public:
    /// The current layout for that screen; valid until the next call or a change.
    const std::vector<UiDrawItem>& Layout(World& world, int screenWidth, int screenHeight);
    /// The last pass's items, without laying out.
    const std::vector<UiDrawItem>& Items() const { return items; }
    /// Forgets the last pass, e.g. when the items it holds may be gone.
    void Clear() {
        items.clear();
        valid = false;
    }

private:
    std::vector<UiDrawItem> items;
    const World* world = nullptr;
    uint64_t structure = 0;
    uint64_t generation = 0;
    int width = 0;
    int height = 0;
    bool valid = false;
};

/// Places `rect` and its subtree again inside the parent rectangle of the last
/// pass; for moves between passes (a scroll). Does nothing before the first pass.
void RelayoutSubtree(RectTransform& rect);

/// The topmost object whose graphic `p` hits, or nullptr.
SceneObject* RaycastUi(const std::vector<UiDrawItem>& items, Vec2 p);

}  // namespace engine
