// RectTransform geometry: offsets and the rectangle inside a parent.
#include "engine/ui/ui_rect_transform.h"

namespace engine {

Vec2 RectTransform::OffsetMin() const {
    // The pivot's share of the size lies left of and below the position: size 100, pivot 0.5 and
    // position 0 give -50.
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 move = value - OffsetMin();
    // Moving the left edge by 10 at pivot 0.5 takes 10 off the width and shifts the position by 5,
    // which keeps the right edge still.
    sizeDelta = sizeDelta - move;
    anchoredPosition = anchoredPosition + Vec2{move.x * (1 - pivot.x), move.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 move = value - OffsetMax();
    sizeDelta = sizeDelta + move;
    anchoredPosition = anchoredPosition + Vec2{move.x * pivot.x, move.y * pivot.y};
}

Rect RectTransform::ComputeRect(Rect parent, float scale) const {
    // The parent is already in pixels, so only the size delta and the position are scaled.
    float minX = parent.x + parent.width * anchorMin.x;
    float minY = parent.y + parent.height * anchorMin.y;
    float spanX = parent.width * (anchorMax.x - anchorMin.x);
    float spanY = parent.height * (anchorMax.y - anchorMin.y);
    float width = spanX + sizeDelta.x * scale;
    float height = spanY + sizeDelta.y * scale;
    // Parent width 800, both anchors 0.5, size 100 and scale 2 give span 0, width 200, pivot at
    // 400 and left edge at 300.
    float pivotX = minX + spanX * pivot.x + anchoredPosition.x * scale;
    float pivotY = minY + spanY * pivot.y + anchoredPosition.y * scale;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

}  // namespace engine
