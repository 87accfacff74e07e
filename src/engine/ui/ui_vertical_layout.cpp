// Stacking children and fitting the group's height.
#include "engine/ui/ui_vertical_layout.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect_transform.h"

namespace engine {

namespace {

/// The child's rectangle when it takes room in the stack, else nullptr.
RectTransform* Stacked(const SceneObject& child) {
    // Measuring and arranging both filter through this, so the total height and the placed
    // children agree.
    return child.ActiveInHierarchy() ? child.GetComponent<RectTransform>() : nullptr;
}

float ChildHeight(const SceneObject& child, const RectTransform& rect) {
    auto* nested = child.GetComponent<VerticalLayoutGroup>();
    // Asks the nested group for its content height, recursively, because its size delta may be out
    // of date and, with stretched anchors, is not its height.
    if (nested != nullptr && nested->IsActiveAndEnabled() && nested->FitHeightToContent()) {
        return nested->PreferredHeight();
    }
    return rect.SizeDelta().y;
}

}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
    float height = padding.top + padding.bottom;
    int count = 0;
    const SceneObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        const SceneObject& child = self.Child(i);
        if (RectTransform* rect = Stacked(child)) {
            height += ChildHeight(child, *rect);
            ++count;
        }
    }
    // There is one gap fewer than children; unguarded, an empty stack would lose one spacing.
    // Paddings 10 and 10, three children of 30 and spacing 5 give 20 + 90 + 10 = 120.
    if (count > 1) height += spacing * static_cast<float>(count - 1);
    return height;
}

void VerticalLayoutGroup::FitOwnHeight(float parentHeight) const {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr || !fitHeightToContent) return;
    float span = parentHeight * (rect->AnchorMax().y - rect->AnchorMin().y);
    // A size delta is added to the anchor span, so the span comes off first: preferred 120 in a
    // parent of 400 with anchors 0 to 1 gives -280.
    rect->SetSizeDelta({rect->SizeDelta().x, PreferredHeight() - span});
}

void VerticalLayoutGroup::ArrangeChildren(Vec2 size) const {
    // Relies on the enumerators' order, three columns per row: MiddleRight is 5, so column 2, row
    // 1.
    int column = static_cast<int>(childAlignment) % 3;
    int row = static_cast<int>(childAlignment) / 3;
    float top = padding.top;
    // Rows 0, 1 and 2 take none, half or all of the free height above the stack. Height 200 with a
    // preferred 120 moves a middle stack down 40; content that is too tall gives a negative shift.
    if (!fitHeightToContent) top += (size.y - PreferredHeight()) * 0.5f * static_cast<float>(row);
    const float l = padding.left;
    const float r = padding.right;
    const SceneObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        const SceneObject& child = self.Child(i);
        RectTransform* rect = Stacked(child);
        if (rect == nullptr) continue;
        float h = ChildHeight(child, *rect);
        Vec2 pivot = rect->Pivot();
        Vec2 sizeDelta = rect->SizeDelta();
        float x = 0;
        float anchorX = 0;
        if (childForceExpandWidth) {
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({1, 1});
            sizeDelta.x = -(l + r);
            // Offsets the pivot so the edges land on the paddings: l 10, r 20 and pivot 0.5 give
            // width delta -30 and x -5, hence a left edge at 10.
            x = l - (l + r) * pivot.x;
        } else {
            float w = sizeDelta.x;
            anchorX = 0.5f * static_cast<float>(column);
            rect->SetAnchorMin({anchorX, 1});
            rect->SetAnchorMax({anchorX, 1});
            if (column == 0) x = l + w * pivot.x;
            if (column == 1) x = (l - r) * 0.5f - w * 0.5f + w * pivot.x;
            if (column == 2) x = -r - w + w * pivot.x;
        }
        // Both vertical anchors are 1, so the span is zero and the size delta is the height
        // itself.
        sizeDelta.y = h;
        rect->SetSizeDelta(sizeDelta);
        // Y points up, so positions below the top edge are negative: top 10, height 30 and pivot
        // 0.5 give -25.
        rect->SetAnchoredPosition({x, -top - h * (1 - pivot.y)});
        top += h + spacing;
    }
}

}  // namespace engine
