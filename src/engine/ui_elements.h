// The data side of the UI toolkit: canvases, rectangles with anchors, images
// and the event system's drag threshold. Screens and the shell author these in
// scene files; the layout pass (ui_layout.h) places them and the renderer draws
// them. The widgets have their own ui_*.h headers.
#pragma once

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/graphic.h"
#include "engine/insets.h"
#include "engine/math.h"
#include "engine/ui_graphic.h"

namespace engine {

/// Root of a UI tree in screen space. Its tree is laid out in canvas units,
/// which are screen pixels divided by the scale factor:
///
///   scale = (screenW / refW)^(1 - m) * (screenH / refH)^m,   m = matchWidthOrHeight
///
/// that is, the weighted geometric mean of the width and height ratios: m = 0
/// keeps the reference width across the screen, m = 1 the reference height.
class Canvas : public Component {
public:
    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value) { referenceResolution = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { matchWidthOrHeight = value < 0 ? 0 : value > 1 ? 1 : value; }

    /// Pixels per canvas unit at the last layout pass; 1 before the first.
    float ScaleFactor() const { return scaleFactor; }
    /// The whole screen at the last layout pass.
    Rect ScreenRect() const { return screenRect; }
    /// The scale above for a screen of that size; 1 for a degenerate screen or reference.
    static float ComputeScaleFactor(Vec2 reference, float match, int screenWidth, int screenHeight);

    static void Describe(TypeBuilder<Canvas>& type) {
        type.Field("referenceResolution", &Canvas::referenceResolution)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }

private:
    friend class UiLayout;
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    Rect screenRect;
};

/// Placement of a UI element relative to its parent rectangle, in canvas units.
/// Anchors are fractions of the parent (0,0 bottom left, 1,1 top right); the
/// size delta is what the rectangle adds to the distance between its anchors;
/// the anchored position places the pivot relative to the anchors' point at
/// that pivot. The offsets are the corners relative to the anchor corners.
class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vec2 value) { anchorMin = value; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vec2 value) { anchorMax = value; }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value) { pivot = value; }
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 value) { anchoredPosition = value; }
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value) { sizeDelta = value; }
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

/// The widths of the parts of a sliced image that do not stretch, in the
/// picture's own pixels.
struct ImageBorder : Insets {};

/// As any insets, none negative.
template <>
struct FieldCodec<ImageBorder> {
    static void Read(const Json& v, ImageBorder& out, LoadContext& ctx, const std::string& ptr) {
        FieldCodec<Insets>::Read(v, out, ctx, ptr);
        const float values[4] = {out.left, out.right, out.top, out.bottom};
        for (size_t i = 0; i < 4; ++i) {
            if (values[i] < 0) throw ctx.Error(ptr + "/" + std::to_string(i), "a border is not negative");
        }
    }
};

/// A picture or a plain coloured rectangle in the UI. A sliced image keeps its
/// corners at their own size and stretches only its edges and centre, so one
/// rounded panel serves every size; the picture's pixels are canvas units.
class Image : public UiGraphic {
public:
    enum class Type { Simple, Sliced };

    Type GetType() const { return imageType; }
    void SetType(Type value) { imageType = value; }
    ImageBorder Border() const { return border; }
    void SetBorder(ImageBorder value) { border = value; }

    static void Describe(TypeBuilder<Image>& type);

private:
    Type imageType = Type::Simple;  // "type" names the component in scene files
    ImageBorder border;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<Image::Type, const char*> Values[] = {{Image::Type::Simple, "Simple"},
                                                                   {Image::Type::Sliced, "Sliced"}};
};

inline void Image::Describe(TypeBuilder<Image>& type) {
    UiGraphic::Describe(type);
    type.Field("imageType", &Image::imageType).Field("border", &Image::border);
}

/// Settings of the pointer routing that UiSystem does (ui_pointer_router.h).
/// A press becomes a drag once the pointer moved more than the drag threshold.
/// Without an active event system in the loaded scenes the UI gets no pointer events.
class EventSystem : public Component {
public:
    /// In pixels.
    int DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(int pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }

    static void Describe(TypeBuilder<EventSystem>& type) { type.Field("dragThreshold", &EventSystem::dragThreshold); }

private:
    int dragThreshold = 10;
};

}  // namespace engine
