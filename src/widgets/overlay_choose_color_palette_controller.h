// The palette page of the colour chooser: the toggle group that is also the
// parent of the palette items, laid out in a grid of `columns` cells from
// the top left. The page's own height grows with the rows, so a scroll view
// can scroll it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_toggle_group.h"

class OverlayChooseColorPaletteController : public engine::Component {
public:
    engine::ToggleGroup* ToggleGroupPaletteGrid() const { return toggleGroupPaletteGrid.Get(); }
    int Columns() const { return columns < 1 ? 1 : columns; }

    /// Places the grid's items, skipping those already destroyed, and fits the
    /// grid's height to its rows. Returns the number of items placed.
    int Arrange();
    void OnUpdate() override { Arrange(); }

    static void Describe(engine::TypeBuilder<OverlayChooseColorPaletteController>& type) {
        type.Field("toggleGroupPaletteGrid", &OverlayChooseColorPaletteController::toggleGroupPaletteGrid)
            .Field("columns", &OverlayChooseColorPaletteController::columns)
            .Field("cellSize", &OverlayChooseColorPaletteController::cellSize)
            .Field("spacing", &OverlayChooseColorPaletteController::spacing);
    }

private:
    engine::Handle<engine::ToggleGroup> toggleGroupPaletteGrid;
    int columns = 4;
    engine::Vec2 cellSize{96, 96};
    float spacing = 16;
};
