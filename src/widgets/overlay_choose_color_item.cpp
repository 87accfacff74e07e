/*
 * Connects one palette toggle to a callback that receives a colour index. The listener is attached
 * once on creation, while the callback and index arrive later through InitializePaletteColour, so
 * a toggle change before that reports nothing.
 */
#include "widgets/overlay_choose_color_item.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "widgets/zorvik_color_tools.h"

void OverlayChooseColorItem::OnCreate() {
    engine::Toggle* t = toggle.Get();
    if (t == nullptr) {
        engine::Log::Error("OverlayChooseColorItem: toggle is null in " + Object().Path());
        return;
    }
    engine::Handle<OverlayChooseColorItem> self(this);
    t->AddOnValueChangedListener([self](bool isOn) {
        if (OverlayChooseColorItem* item = self.Get()) item->OnValueChanged(isOn);
    });
}

void OverlayChooseColorItem::InitializePaletteColour(engine::SceneObject& parent, engine::ToggleGroup* toggleGroup,
                                                     std::vector<engine::Handle<engine::Toggle>>& toggleButtons,
                                                     engine::Color color, int index, Callback onPicked,
                                                     bool isEnabled) {
    callback = std::move(onPicked);
    colourIndex = index;
    if (engine::Toggle* t = toggle.Get()) t->SetInteractable(isEnabled);
    if (engine::Image* b = border.Get()) b->SetEnabled(isEnabled);
    if (engine::Image* background = imageBackground.Get()) {
        engine::Color shown = color;
        // Only the swatch fades; the check mark's contrast is still worked out from the colour as
        // given.
        if (!isEnabled) shown.a = DISABLED_ALPHA / 255.0f;
        background->SetColor(shown);
    }
    if (engine::Image* check = imageCheckmark.Get()) {
        check->SetColor(ZorvikColorTools::GetContrastColor(ZorvikColorTools::ColorToString(color)));
    }
    Object().SetParent(&parent, false);
    Object().SetLocalScale(engine::Vec3::One());
    if (engine::Toggle* t = toggle.Get()) {
        // Off before joining, so an item authored on switches no other off.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(toggleGroup);
        // The chooser finds toggles by colour index, so items must be initialized in palette order
        // for the two lists to line up.
        toggleButtons.emplace_back(t);
    }
}

void OverlayChooseColorItem::OnValueChanged(bool isOn) {
    // In a group, one pick switches one toggle on and another off; reacting only to the on side
    // gives one report per pick.
    if (isOn && callback) callback(colourIndex);
}
