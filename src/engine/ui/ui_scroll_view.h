// A vertically scrolling area: its content rectangle moves inside a viewport
// that clips it, by drags and by the mouse wheel, and never further than
// either end. The renderer needs nothing from it: the content's rectangles
// already include the scroll, and RectTransform::ClipRect gives the viewport.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect_transform.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
public:
    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    /// The authored viewport, else this object's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* value) { viewport = value; }
    /// Canvas units per wheel notch.
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float value) { scrollSensitivity = value; }

    /// 1 with the content's top at the viewport's top, 0 with its bottom at the
    /// viewport's bottom; 1 when the content fits. Valid after a layout pass.
    float NormalizedPosition() const;
    /// Clamped to 0..1; moves the content at once, rectangles included.
    void SetNormalizedPosition(float value);
    /// How far the content's top is above the viewport's top, in pixels.
    float ScrollOffset() const;
    /// The largest scroll offset, in pixels; 0 when the content fits.
    float MaxScrollOffset() const;
    /// Moves the content so its offset is `pixels`, clamped to 0..MaxScrollOffset.
    void ScrollTo(float pixels);

    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
    bool OnEndDrag(PointerEvent& e) override;
    bool OnScroll(PointerEvent& e) override;

    static void Describe(TypeBuilder<ScrollView>& type) {
        type.Field("content", &ScrollView::content)
            .Field("viewport", &ScrollView::viewport)
            .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
    }

private:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    float scrollSensitivity = 30;
};

}  // namespace engine
