// The data side of the UI toolkit: canvases, rectangles with anchors, images
// and the event system's drag threshold. Screens and the shell author these in
// scene files; the renderer draws them.
#pragma once

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/graphic.h"
#include "engine/math.h"

namespace engine {

/// Root of a UI tree in screen space.
class Canvas : public Component {
public:
    Vec2 ReferenceResolution() const { return referenceResolution; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    static void Describe(TypeBuilder<Canvas>& type) {
        type.Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder);
    }

private:
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;
};

/// Placement of a UI element relative to its parent rectangle. Anchors are
/// fractions of the parent (0,0 bottom left, 1,1 top right); the size delta is
/// what the rectangle adds to the distance between its anchors.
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

    static void Describe(TypeBuilder<RectTransform>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

/// A picture or a plain coloured rectangle in the UI.
class Image : public Graphic {
public:
    static void Describe(TypeBuilder<Image>& type) { Graphic::Describe(type); }
};

/// Routes pointer events to the UI. A press becomes a drag once the pointer
/// moved more than the drag threshold.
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
