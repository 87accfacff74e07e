// Scroll offsets, clamping, and the drag and wheel handlers.
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {

// Scrolls by changing the content's anchored position, with the offset read back from the screen
// rectangles and not stored. Drags, the wheel and SetNormalizedPosition all end in ScrollTo, which
// clamps the target and lays the content out again, so the next reading already includes the move.
// The rectangles must come from an earlier layout pass.
float Top(Rect r) { return r.y + r.height; }

}  // namespace

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollView::ScrollOffset() const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr) return 0;
    // With y going up, a content top at 700 and a viewport top at 600 mean 100 pixels scrolled.
    return Top(c->ScreenRect()) - Top(v->ScreenRect());
}

float ScrollView::MaxScrollOffset() const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr) return 0;
    return std::max(0.0f, c->ScreenRect().height - v->ScreenRect().height);
}

float ScrollView::NormalizedPosition() const {
    float range = MaxScrollOffset();
    if (range <= 0) return 1;
    // An offset of 50 in a range of 200 gives 0.75.
    return std::clamp(1 - ScrollOffset() / range, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float value) {
    ScrollTo((1 - std::clamp(value, 0.0f, 1.0f)) * MaxScrollOffset());
}

void ScrollView::ScrollTo(float pixels) {
    RectTransform* c = Content();
    if (c == nullptr) return;
    float target = std::clamp(pixels, 0.0f, MaxScrollOffset());
    float move = target - ScrollOffset();
    if (move == 0) return;
    Vec2 position = c->AnchoredPosition();
    // The move is in pixels but the position in canvas units: 30 pixels at scale 1.5 are 20 units.
    c->SetAnchoredPosition({position.x, position.y + move / c->CanvasScale()});
    RelayoutSubtree(*c);
}

bool ScrollView::OnBeginDrag(PointerEvent&) { return Content() != nullptr; }

bool ScrollView::OnDrag(PointerEvent& e) {
    // The content follows the pointer: dragging up shows what lies below.
    ScrollTo(ScrollOffset() + e.delta.y);
    return true;
}

bool ScrollView::OnEndDrag(PointerEvent&) { return true; }

// One notch at sensitivity 30 and scale 2 changes the offset by 60 pixels, before clamping.
bool ScrollView::OnScroll(PointerEvent& e) {
    RectTransform* c = Content();
    if (c == nullptr) return false;
    // Turning the wheel away from the user shows what lies above.
    ScrollTo(ScrollOffset() - e.scrollDelta * scrollSensitivity * c->CanvasScale());
    return true;
}

}  // namespace engine
