// A zone at the top or bottom edge of a scrolling list that scrolls the list
// while something dragged is held over it. It catches pointers only while a
// drag is on, so at other times presses go through to the list.
#pragma once

#include "engine/ui/ui_scroll_view.h"
#include "widgets/holdable_button.h"

class HoldableDragScrollHelper : public HoldableButton {
public:
    void InitializeHoldableDragScrollHelper(int numItems, float minTimeBetweenEvents = DEFAULT_SPEED);
    /// While dragging: moves the list's position (0 bottom, 1 top) by one step
    /// towards this zone's edge, clamped to 0..1.
    void OnDragScroll(float time);
    /// Zero columns count as one.
    void UpdateItemCount(int numItems, int numColumns);
    /// 0.1 / max((items + 1) / columns - 2, 2), in whole-number division.
    float Step() const;

    bool IsDragging() const { return isDragging; }
    /// Also makes the zone's picture catch pointers exactly while dragging.
    void SetIsDragging(bool value);

    static void Describe(engine::TypeBuilder<HoldableDragScrollHelper>& type) {
        HoldableButton::Describe(type);
        type.Field("isTop", &HoldableDragScrollHelper::isTop)
            .Field("scrollRect", &HoldableDragScrollHelper::scrollRect)
            .Field("image", &HoldableDragScrollHelper::image)
            .Field("numColumns", &HoldableDragScrollHelper::numColumns);
    }

private:
    bool isTop = false;
    engine::Handle<engine::ScrollView> scrollRect;
    engine::Handle<engine::Image> image;
    bool isDragging = false;
    int numItems = 0;
    int numColumns = 1;
};
