// Root of a UI tree in screen space and its scale from canvas units to pixels.
// Screens author one per UI tree; the layout pass (ui_layout.h) fills in the results.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/ui/ui_layout_generation.h"

namespace engine {

/// Root of a UI tree in screen space. Its tree is laid out in canvas units,
/// which are screen pixels divided by the scale factor:
///
///   scale = (screenW / refW)^(1 - m) * (screenH / refH)^m,   m = matchWidthOrHeight
///
/// that is, the weighted geometric mean of the width and height ratios: m = 0
/// keeps the reference width across the screen, m = 1 the reference height.
/// With the Expand mode the scale is the smaller ratio instead, so the whole
/// reference rectangle fits on a screen of any shape and the canvas grows the
/// other way: a layout made for a landscape phone keeps its size on a tablet
/// or a phone held upright, with more room above and below.
class Canvas : public Component {
public:
    enum class ScaleMode { MatchWidthOrHeight, Expand };
    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value) { UiLayoutGeneration::Set(referenceResolution, value); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { UiLayoutGeneration::Set(sortingOrder, value); }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) {
        UiLayoutGeneration::Set(matchWidthOrHeight, value < 0 ? 0.0f : value > 1 ? 1.0f : value);
    }
    ScaleMode GetScaleMode() const { return scaleMode; }
    void SetScaleMode(ScaleMode value) { UiLayoutGeneration::Set(scaleMode, value); }

    /// Pixels per canvas unit at the last layout pass; 1 before the first.
    float ScaleFactor() const { return scaleFactor; }
    /// The whole screen at the last layout pass.
    Rect ScreenRect() const { return screenRect; }
    /// The scale above for a screen of that size; 1 for a degenerate screen or reference.
    static float ComputeScaleFactor(Vec2 reference, float match, int screenWidth, int screenHeight);
    static float ComputeScaleFactor(Vec2 reference, ScaleMode mode, float match, int screenWidth, int screenHeight);

    static void Describe(TypeBuilder<Canvas>& type) {
        type.Field("referenceResolution", &Canvas::referenceResolution)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("scaleMode", &Canvas::scaleMode);
    }

private:
    friend class UiLayout;
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;
    float matchWidthOrHeight = 0;
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float scaleFactor = 1;
    Rect screenRect;
};

template <>
struct EnumNames<Canvas::ScaleMode> {
    static constexpr std::pair<Canvas::ScaleMode, const char*> Values[] = {
        {Canvas::ScaleMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {Canvas::ScaleMode::Expand, "Expand"},
    };
};

}  // namespace engine
