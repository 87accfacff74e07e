// Where a UI element sits inside its parent rectangle: anchors, pivot and size.
// Every UI element carries one; the layout pass (ui_layout.h) computes its screen rectangle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/ui/ui_layout_generation.h"

namespace engine {

/// Placement of a UI element relative to its parent rectangle, in canvas units.
/// Anchors are fractions of the parent (0,0 bottom left, 1,1 top right); the
/// size delta is what the rectangle adds to the distance between its anchors;
/// the anchored position places the pivot relative to the anchors' point at
/// that pivot. The offsets are the corners relative to the anchor corners.
class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vec2 value) { UiLayoutGeneration::Set(anchorMin, value); }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vec2 value) { UiLayoutGeneration::Set(anchorMax, value); }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value) { UiLayoutGeneration::Set(pivot, value); }
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 value) { UiLayoutGeneration::Set(anchoredPosition, value); }
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value) { UiLayoutGeneration::Set(sizeDelta, value); }
    /// Bottom-left corner relative to the anchorMin corner.
    Vec2 OffsetMin() const;
    /// Moves the bottom-left corner only; the top-right corner stays.
    void SetOffsetMin(Vec2 value);
    /// Top-right corner relative to the anchorMax corner.
    Vec2 OffsetMax() const;
    /// Moves the top-right corner only; the bottom-left corner stays.
    void SetOffsetMax(Vec2 value);

    /// Screen pixels, origin bottom left; valid after a layout pass, empty before.
    Rect ScreenRect() const { return screenRect; }
    /// Pixels per canvas unit of its canvas at the last layout pass.
    float CanvasScale() const { return canvasScale; }
    /// Whether a scroll view's viewport above it clips it, and to what (screen pixels).
    bool IsClipped() const { return clipped; }
    Rect ClipRect() const { return clipRect; }
    /// The rectangle these values give inside `parent` (pixels) at `scale` pixels per unit.
    Rect ComputeRect(Rect parent, float scale) const;

    static void Describe(TypeBuilder<RectTransform>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    friend class UiLayout;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // Results of the last layout pass; the parent's rectangle is kept so that
    // a scroll can re-place a subtree without a whole pass.
    Rect screenRect;
    Rect parentRect;
    Rect clipRect;
    float canvasScale = 1;
    bool clipped = false;
    bool laidOut = false;
};

}  // namespace engine
