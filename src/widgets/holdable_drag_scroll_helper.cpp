/*
 * Turns the button's press events into scroll steps that get smaller as the list gains rows;
 * presses outside a drag are ignored.
 */
#include "widgets/holdable_drag_scroll_helper.h"

#include <algorithm>

void HoldableDragScrollHelper::InitializeHoldableDragScrollHelper(int items, float minTime) {
    numItems = items;
    onPressed = [this](float time) { OnDragScroll(time); };
    minTimeBetweenEvents = minTime;
}

void HoldableDragScrollHelper::UpdateItemCount(int items, int columns) {
    numItems = items;
    numColumns = std::max(columns, 1);
}

// With 20 items in 3 columns, 21 / 3 - 2 = 5 gives a step of 0.02. The floor of 2 keeps the
// divisor positive and caps the step at 0.05.
float HoldableDragScrollHelper::Step() const {
    const int columns = std::max(numColumns, 1);
    return 0.1f / static_cast<float>(std::max((numItems + 1) / columns - 2, 2));
}

void HoldableDragScrollHelper::OnDragScroll(float) {
    if (!isDragging) return;
    engine::ScrollView* scroll = scrollRect.Get();
    if (scroll == nullptr) return;
    const float position = scroll->NormalizedPosition() + (isTop ? Step() : -Step());
    scroll->SetNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

void HoldableDragScrollHelper::SetIsDragging(bool value) {
    isDragging = value;
    if (engine::Image* zone = image.Get()) zone->SetRaycastTarget(value);
}
