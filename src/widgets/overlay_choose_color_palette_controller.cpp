/*
 * Lays the group's children out in rows from the top left, then sets the grid's height to fit. It
 * runs again on every update, so added, hidden or removed items are reflected without a separate
 * request.
 */
#include "widgets/overlay_choose_color_palette_controller.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect_transform.h"

int OverlayChooseColorPaletteController::Arrange() {
    engine::ToggleGroup* group = toggleGroupPaletteGrid.Get();
    engine::SceneObject& grid = group != nullptr ? group->Object() : Object();
    int placed = 0;
    for (size_t i = 0; i < grid.ChildCount(); ++i) {
        engine::SceneObject& child = grid.Child(i);
        // Destroying waits for the end of the frame; a removed item takes no cell.
        if (child.IsDestroyed() || !child.ActiveSelf()) continue;
        auto* rect = child.GetComponent<engine::RectTransform>();
        if (rect == nullptr) continue;
        // Counting placed items instead of child indices closes the gaps left by skipped ones.
        // With the default sizes and 4 columns, the sixth item lands in column 1, row 1, at (128,
        // -128).
        const int column = placed % Columns();
        const int row = placed / Columns();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(cellSize);
        rect->SetAnchoredPosition({spacing + static_cast<float>(column) * (cellSize.x + spacing),
                                   -spacing - static_cast<float>(row) * (cellSize.y + spacing)});
        ++placed;
    }
    if (auto* own = grid.GetComponent<engine::RectTransform>()) {
        // Rounds up to whole rows: 6 items in 4 columns need 2, for a default height of 16 + 2 *
        // 112 = 240. An empty grid keeps one spacing.
        const int rows = (placed + Columns() - 1) / Columns();
        const float height = spacing + static_cast<float>(rows) * (cellSize.y + spacing);
        // Anchored to the top edge, so the height is the size itself.
        own->SetSizeDelta({own->SizeDelta().x, height});
    }
    return placed;
}
