// One colour of the colour chooser's palette: a swatch, a check mark in the
// swatch's contrast colour shown while its toggle is on, and a border. A
// disabled item stays visible, faded, without border, and cannot be switched on.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"

class OverlayChooseColorItem : public engine::Component {
public:
    using Callback = std::function<void(int colourIndex)>;

    /// Alpha (of 255) of a disabled item's swatch.
    static constexpr int DISABLED_ALPHA = 32;

    /// Listens to the authored toggle.
    void OnCreate() override;

    /// Keeps the callback and index, shows `color` (faded when disabled),
    /// makes the item a child of `parent` at scale 1, puts its toggle in
    /// `toggleGroup` and appends it to `toggleButtons`.
    void InitializePaletteColour(engine::SceneObject& parent, engine::ToggleGroup* toggleGroup,
                                 std::vector<engine::Handle<engine::Toggle>>& toggleButtons, engine::Color color,
                                 int colourIndex, Callback callback, bool isEnabled = true);
    /// Reports the item's index when its toggle is switched on; the toggle
    /// the group switches off reports nothing.
    void OnValueChanged(bool isOn);

    engine::Toggle* GetToggle() const { return toggle.Get(); }
    int ColourIndex() const { return colourIndex; }

    static void Describe(engine::TypeBuilder<OverlayChooseColorItem>& type) {
        type.Field("imageBackground", &OverlayChooseColorItem::imageBackground)
            .Field("imageCheckmark", &OverlayChooseColorItem::imageCheckmark)
            .Field("toggle", &OverlayChooseColorItem::toggle)
            .Field("border", &OverlayChooseColorItem::border);
    }

private:
    engine::Handle<engine::Image> imageBackground;
    engine::Handle<engine::Image> imageCheckmark;
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Image> border;
    Callback callback;
    int colourIndex = -1;
};
