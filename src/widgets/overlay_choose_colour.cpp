/*
 * Opening stores the colours and callbacks, then loads a tab, either through the frame or directly
 * when there is none. Loading the stock tab rebuilds one item per colour; a picked item comes back
 * through PickColour, which updates the current colour and reports it. OK passes that colour on,
 * and cancel restores the initial one. The colour list and the toggle list share an index, and a
 * flag silences reports while the code itself selects a toggle.
 */
#include "widgets/overlay_choose_colour.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect_transform.h"
#include "widgets/overlay_choose_color_item.h"
#include "widgets/overlay_choose_color_palette_controller.h"
#include "widgets/zorvik_color_tools.h"

void OverlayChooseColour::ShowColorChooser(bool allowCustomColors, std::vector<engine::Color> colors,
                                           const engine::AssetRef& titleFont, const std::string& titleText,
                                           engine::Color initial, ColorCallback onOk,
                                           std::optional<std::vector<engine::Color>> excluded,
                                           engine::SceneObject* background, ColorCallback onChanged) {
    colorList = std::move(colors);
    initialColor = initial;
    currentColor = initial;
    // Searched in the member list, since the parameter has just been moved from.
    const int index = ZorvikColorTools::GetColorIndex(currentColor, colorList);
    OverlayTabController* frame = overlayTabController.Get();
    if (frame != nullptr) {
        engine::Handle<OverlayChooseColour> self(this);
        frame->SetOnOkCallback([self] {
            if (OverlayChooseColour* chooser = self.Get()) chooser->OnColorChosen();
        });
        frame->SetOnCancelCallback([self] {
            if (OverlayChooseColour* chooser = self.Get()) chooser->OnCancel();
        });
    }
    // These must be set before a tab is loaded: filling the palette reads the exclusions, and
    // selecting the current colour runs PickColour.
    excludedColors = std::move(excluded);
    onOkAction = std::move(onOk);
    onColorChanged = std::move(onChanged);
    overlayBackground = background;
    if (background != nullptr) background->SetActive(true);
    Object().SetActive(true);
    if (frame == nullptr) {
        // Without a frame there are no OK or cancel callbacks; the palette is filled directly,
        // whatever allowCustomColors says.
        OnTabLoaded(TAB_INDEX_STOCK);
        return;
    }
    // Stays -1 when custom colours are not allowed. Otherwise a colour missing from the palette
    // has no swatch to select, so the custom tab opens.
    int initialTab = -1;
    if (allowCustomColors) initialTab = index < 0 ? TAB_INDEX_CUSTOM : TAB_INDEX_STOCK;
    engine::Handle<OverlayChooseColour> self(this);
    frame->Initialize(
        [self](int tab) {
            if (OverlayChooseColour* chooser = self.Get()) chooser->OnTabLoaded(tab);
        },
        initialTab, titleFont, background, titleText);
}

bool OverlayChooseColour::IsExcluded(engine::Color color) const {
    if (!excludedColors) return false;
    // Compared as bytes: a colour read back from a stored hex text is still the same colour.
    const Color32 bytes = ZorvikColorTools::ColorToColor32(color, 255);
    for (const engine::Color& e : *excludedColors) {
        if (ZorvikColorTools::ColorToColor32(e, 255) == bytes) return true;
    }
    return false;
}

// Rebuilds the viewport's content from nothing for the given tab, keeping the current colour, so
// returning to the palette selects the same swatch again.
void OverlayChooseColour::OnTabLoaded(int tabIndex) {
    engine::SceneObject* viewport = transformViewport.Get();
    if (viewport == nullptr) {
        engine::Log::Error("OverlayChooseColour: transformViewport is null in " + Object().Path());
        return;
    }
    // Destruction waits for the end of the frame, so the child count holds during this loop and
    // the old page is still present while the new one is built.
    for (size_t i = 0; i < viewport->ChildCount(); ++i) GetWorld().Destroy(viewport->Child(i));
    // The old toggles and group belong to the page being destroyed, so both are dropped before any
    // early return.
    toggleButtons.clear();
    toggleGroup.Reset();
    if (tabIndex != TAB_INDEX_STOCK) return;  // the custom tab has no content

    engine::SceneObject* page = GetWorld().Instantiate(tabContentStockTemplate, viewport);
    if (page == nullptr) return;  // Instantiate logged why
    auto* palette = page->GetComponentInChildren<OverlayChooseColorPaletteController>(true);
    engine::ToggleGroup* group = palette != nullptr ? palette->ToggleGroupPaletteGrid() : nullptr;
    if (group == nullptr) {
        engine::Log::Error("OverlayChooseColour: template \"" + tabContentStockTemplate.name +
                           "\" has no OverlayChooseColorPaletteController with a toggleGroupPaletteGrid");
        return;
    }
    toggleGroup = group;
    engine::Handle<OverlayChooseColour> self(this);
    // The loop index becomes both the item's colour index and its place in toggleButtons. A
    // template failure ends the loop early and leaves fewer toggles than colours, which is why
    // later lookups check against the toggle count.
    for (size_t k = 0; k < colorList.size(); ++k) {
        engine::SceneObject* itemObject = GetWorld().Instantiate(colorItemTemplate, &group->Object());
        if (itemObject == nullptr) return;
        auto* item = itemObject->GetComponent<OverlayChooseColorItem>();
        if (item == nullptr) {
            engine::Log::Error("OverlayChooseColour: template \"" + colorItemTemplate.name +
                               "\" has no OverlayChooseColorItem");
            GetWorld().Destroy(*itemObject);
            return;
        }
        item->InitializePaletteColour(
            group->Object(), group, toggleButtons, colorList[k], static_cast<int>(k),
            [self](int picked) {
                if (OverlayChooseColour* chooser = self.Get()) chooser->PickColour(picked);
            },
            !IsExcluded(colorList[k]));
    }
    // Places the new items at once instead of waiting for the palette's next update.
    palette->Arrange();
    const int current = ZorvikColorTools::GetColorIndex(currentColor, colorList);
    // Showing the colour the chooser holds already is no pick to report.
    restoring = true;
    // Switching the toggle on with notification runs the item's callback and so PickColour, which
    // the flag keeps from reporting. A current colour outside the palette leaves every swatch
    // unselected.
    if (current >= 0) SetActiveToggle(current);
    restoring = false;
    if (engine::ScrollView* scroll = scrollRect.Get()) {
        scroll->SetEnabled(verticalScroll);
        scroll->SetContent(group->Object().GetComponent<engine::RectTransform>());
    }
}

void OverlayChooseColour::PickColour(int k) {
    if (k < 0 || k >= static_cast<int>(colorList.size())) return;
    currentColor = colorList[static_cast<size_t>(k)];
    if (onColorChanged && !restoring) onColorChanged(currentColor);
    engine::ToggleGroup* group = toggleGroup.Get();
    // If the callback ran but no toggle in the group is on, the picked one is put back. Doing so
    // without notification keeps this from calling PickColour again.
    if (group != nullptr && !group->AnyTogglesOn() && k < static_cast<int>(toggleButtons.size())) {
        if (engine::Toggle* t = toggleButtons[static_cast<size_t>(k)].Get()) t->SetIsOnWithoutNotify(true);
    }
}

// Notifies on purpose, so selecting from code takes the same path as a click and reaches
// onColorChanged unless restoring is set.
void OverlayChooseColour::SetActiveToggle(int k) {
    if (k < 0 || k >= static_cast<int>(toggleButtons.size())) return;
    if (engine::Toggle* t = toggleButtons[static_cast<size_t>(k)].Get()) t->SetIsOn(true);
}

engine::Toggle* OverlayChooseColour::GetToggleByColor(engine::Color color) const {
    const int k = ZorvikColorTools::GetColorIndex(color, colorList);
    if (k < 0 || k >= static_cast<int>(toggleButtons.size())) return nullptr;
    return toggleButtons[static_cast<size_t>(k)].Get();
}

void OverlayChooseColour::OnUpdate() {
    engine::ToggleGroup* group = toggleGroup.Get();
    // Acts only when the whole group is off. The toggle comes back without notification, as the
    // current colour has not changed and there is nothing to report.
    if (group == nullptr || group->AnyTogglesOn()) return;
    const int k = ZorvikColorTools::GetColorIndex(currentColor, colorList);
    if (k < 0 || k >= static_cast<int>(toggleButtons.size())) return;
    if (engine::Toggle* t = toggleButtons[static_cast<size_t>(k)].Get()) t->SetIsOnWithoutNotify(true);
}

void OverlayChooseColour::OnColorChosen() {
    if (onOkAction) onOkAction(currentColor);
}

// Puts the palette back first and reports last, so the caller hears of the initial colour once,
// after the chooser's state is settled.
void OverlayChooseColour::OnCancel() {
    // Looking the current colour up in a list holding only the initial one applies the same
    // equality as palette lookups: 0 means equal, anything else a change.
    const bool changed = ZorvikColorTools::GetColorIndex(currentColor, {initialColor}) != 0;
    currentColor = initialColor;
    restoring = true;
    const int k = ZorvikColorTools::GetColorIndex(initialColor, colorList);
    if (k >= 0 && k < static_cast<int>(toggleButtons.size())) {
        SetActiveToggle(k);
    } else if (engine::ToggleGroup* group = toggleGroup.Get()) {
        // The initial colour has no swatch here, so none may stay selected. OnUpdate finds no
        // index for it either and leaves the group off.
        group->SetAllTogglesOff(false);
    }
    restoring = false;
    // Set again because SetActiveToggle runs PickColour, which stores the palette's matching entry
    // in place of the exact initial colour.
    currentColor = initialColor;
    if (changed && onColorChanged) onColorChanged(initialColor);
}
