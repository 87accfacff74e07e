// Canvas scaling, RectTransform geometry, and registration of the UI types.
#include "engine/ui_elements.h"

#include <cmath>

#include "engine/ui_button.h"
#include "engine/ui_scroll_view.h"
#include "engine/ui_text.h"
#include "engine/ui_toggle.h"
#include "engine/ui_toggle_group.h"
#include "engine/ui_vertical_layout.h"

namespace engine {

float Canvas::ComputeScaleFactor(Vec2 reference, float match, int screenWidth, int screenHeight) {
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    float m = match < 0 ? 0 : match > 1 ? 1 : match;
    float logWidth = std::log2(static_cast<float>(screenWidth) / reference.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / reference.y);
    // Interpolating logarithms yields the weighted geometric mean. A 2560x720 screen with
    // reference 1280x720 and match 0.5 has logs 1 and 0, so the scale is 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

Vec2 RectTransform::OffsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 move = value - OffsetMin();
    sizeDelta = sizeDelta - move;
    // The pivot takes only part of the move, which holds the opposite corner still. With size 100,
    // position 0 and pivot 0.5, raising the left offset from -50 to -30 gives size 80 and position
    // 10, so the right offset stays 50.
    anchoredPosition = anchoredPosition + Vec2{move.x * (1 - pivot.x), move.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 move = value - OffsetMax();
    sizeDelta = sizeDelta + move;
    // Mirror of SetOffsetMin: the size grows by the move and the pivot follows by its own
    // fraction.
    anchoredPosition = anchoredPosition + Vec2{move.x * pivot.x, move.y * pivot.y};
}

Rect RectTransform::ComputeRect(Rect parent, float scale) const {
    float minX = parent.x + parent.width * anchorMin.x;
    float minY = parent.y + parent.height * anchorMin.y;
    float spanX = parent.width * (anchorMax.x - anchorMin.x);
    float spanY = parent.height * (anchorMax.y - anchorMin.y);
    // The parent is already in pixels, so only the size delta and anchored position are scaled.
    // The result is not clamped; a large negative delta gives a negative width.
    float width = spanX + sizeDelta.x * scale;
    float height = spanY + sizeDelta.y * scale;
    // Parent x 0 and width 400, anchors 0 to 1, delta -30, position -5, pivot 0.5 and scale 2 give
    // width 340, pivot at 190 and left edge 20.
    float pivotX = minX + spanX * pivot.x + anchoredPosition.x * scale;
    float pivotY = minY + spanY * pivot.y + anchoredPosition.y * scale;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

void RegisterUiComponents(ComponentRegistry& registry) {
    // Scene files name components by these strings, so changing one breaks the scenes that use it.
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<EventSystem>("EventSystem");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<ScrollView>("ScrollView");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace engine
