// The colour chooser: a palette of colours on the first tab of an
// OverlayTabController (the second, custom colours, is empty here). Picking a
// swatch makes it the current colour and reports it at once, for a live
// preview; OK hands the current colour to the caller; cancel goes back to the
// colour the chooser opened with and reports it again when it had changed,
// which undoes the preview. Colours listed as excluded are shown, faded, and
// cannot be picked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"
#include "widgets/overlay_tab_controller.h"

class OverlayChooseColour : public engine::Component {
public:
    using ColorCallback = std::function<void(engine::Color)>;

    static constexpr int TAB_INDEX_STOCK = 0;
    static constexpr int TAB_INDEX_CUSTOM = 1;

    /// Opens the chooser on `colorList` with `initialColor` current. With a
    /// frame: tabs only when `allowCustomColors`, opening on the custom tab
    /// when the colour is not in the palette. `onOk` gets the chosen colour;
    /// `onColorChanged` every colour picked, and the initial one again on a
    /// cancel after a change. The background, when given, is shown while the
    /// chooser is and hidden with it.
    void ShowColorChooser(bool allowCustomColors, std::vector<engine::Color> colorList,
                          const engine::AssetRef& titleFont, const std::string& titleText, engine::Color initialColor,
                          ColorCallback onOk, std::optional<std::vector<engine::Color>> excludedColors = std::nullopt,
                          engine::SceneObject* overlayBackground = nullptr, ColorCallback onColorChanged = {});
    /// Switches palette toggle `k` on (which picks its colour); nothing when out of range.
    void SetActiveToggle(int k);
    const std::vector<engine::Color>& GetColorList() const { return colorList; }
    /// Whether the overlay's object is active in the scene.
    bool IsShown() const { return Object().ActiveInHierarchy(); }
    /// The toggle of the first palette colour equal to `color`, or nullptr.
    engine::Toggle* GetToggleByColor(engine::Color color) const;
    /// A palette whose group lets a toggle be clicked off gets the current
    /// colour's toggle back on: the current colour stays shown as chosen.
    void OnUpdate() override;

    engine::Color CurrentColor() const { return currentColor; }
    engine::Color InitialColor() const { return initialColor; }
    const std::vector<engine::Handle<engine::Toggle>>& ToggleButtons() const { return toggleButtons; }
    OverlayTabController* GetOverlayTabController() const { return overlayTabController.Get(); }

    static void Describe(engine::TypeBuilder<OverlayChooseColour>& type) {
        type.Field("colorItemTemplate", &OverlayChooseColour::colorItemTemplate)
            .Field("tabContentStockTemplate", &OverlayChooseColour::tabContentStockTemplate)
            .Field("transformViewport", &OverlayChooseColour::transformViewport)
            .Field("scrollRect", &OverlayChooseColour::scrollRect)
            .Field("verticalScroll", &OverlayChooseColour::verticalScroll)
            .Field("overlayTabController", &OverlayChooseColour::overlayTabController);
    }

protected:
    engine::Color initialColor{0, 0, 0, 0};
    engine::Color currentColor{0, 0, 0, 0};
    std::vector<engine::Color> colorList;

private:
    void OnTabLoaded(int tabIndex);
    void PickColour(int k);
    void OnColorChosen();
    void OnCancel();
    bool IsExcluded(engine::Color color) const;

    engine::TemplateRef colorItemTemplate;
    engine::TemplateRef tabContentStockTemplate;
    engine::Handle<engine::SceneObject> transformViewport;
    engine::Handle<engine::ScrollView> scrollRect;
    bool verticalScroll = true;
    engine::Handle<OverlayTabController> overlayTabController;
    engine::Handle<engine::ToggleGroup> toggleGroup;
    ColorCallback onOkAction;
    ColorCallback onColorChanged;
    std::vector<engine::Handle<engine::Toggle>> toggleButtons;
    std::optional<std::vector<engine::Color>> excludedColors;
    engine::Handle<engine::SceneObject> overlayBackground;
    bool restoring = false;  // selecting the colour already held (filling a tab, cancel): no report
};
