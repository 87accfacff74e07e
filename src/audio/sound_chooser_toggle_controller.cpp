/*
 * Turns presses on a chooser row into reports of its sound. OnCreate connects the toggle and the
 * buttons once, and Initialize later supplies the sound and the callbacks. The isEnabled flag
 * stands between the two: presses and toggle changes reach the handlers at any time, but are
 * reported only while it is set. A hidden row is set up without ever setting it.
 */
#include "audio/sound_chooser_toggle_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"

void SoundChooserToggleController::OnCreate() {
    engine::Handle<SoundChooserToggleController> self(this);
    if (engine::Toggle* t = toggleSound.Get()) {
        t->AddOnValueChangedListener([self](bool isOn) {
            if (SoundChooserToggleController* row = self.Get()) row->OnValueChanged(isOn);
        });
    } else {
        engine::Log::Error("SoundChooserToggleController: toggleSound is null in " + Object().Path());
    }
    // This helper captures by reference because it is used only within OnCreate. The inner lambda
    // is kept by the button, so it copies the handle and the method pointer.
    auto listen = [&](engine::SceneObject* object, void (SoundChooserToggleController::*call)()) {
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        // A button is optional on these objects; one without is passed over with no log line.
        if (button == nullptr) return;
        button->AddOnClickListener([self, call] {
            if (SoundChooserToggleController* row = self.Get()) (row->*call)();
        });
    };
    listen(textLabel ? &textLabel->Object() : nullptr, &SoundChooserToggleController::OnClickLabel);
    listen(lockObject.Get(), &SoundChooserToggleController::OnClickLock);
    listen(trashBinObject.Get(), &SoundChooserToggleController::OnClickDelete);
}

void SoundChooserToggleController::Initialize(engine::SceneObject& parent, engine::ToggleGroup* toggleGroup,
                                              const std::string& text, bool isOn, std::shared_ptr<AudioElement> sound,
                                              SoundCallback onSoundSelected, SoundCallback onExternalSoundDeleted) {
    Object().SetParent(&parent, false);
    Object().SetLocalScale(engine::Vec3::One());
    if (engine::Toggle* t = toggleSound.Get()) {
        // Switched off silently before it changes group, so the wanted state is set afresh inside
        // the new group, whatever the template was authored with.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(toggleGroup);
        t->SetIsOn(isOn);  // isEnabled is still false: no selection
    }
    if (engine::Text* label = textLabel.Get()) {
        label->SetRichText(false);  // a player's file name is not markup
        label->SetText(text);
    }
    resultSound = std::move(sound);
    onSoundSelectedCallback = std::move(onSoundSelected);
    onExternalSoundDeletedCallback = std::move(onExternalSoundDeleted);
    // Set only once the toggle, sound and callbacks are in place, so setting up a row cannot pass
    // for a choice by the player.
    isEnabled = true;
    // A null sound counts as not available: the lock is shown, and the toggle's object is switched
    // off.
    const bool available = resultSound != nullptr && resultSound->IsAvailable();
    if (engine::SceneObject* lock = lockObject.Get()) lock->SetActive(!available);
    if (engine::Toggle* t = toggleSound.Get()) t->Object().SetActive(available);
    if (engine::SceneObject* bin = trashBinObject.Get()) {
        bin->SetActive(resultSound != nullptr && resultSound->IsLoadTypeDynamicExternal());
    }
}

namespace {

/// A row shrunk to nothing still has its rectangle, and the UI draws by
/// rectangles: the hidden row shows nothing and takes no press meant for the
/// rows beneath.
void HideGraphics(engine::SceneObject& object) {
    for (const auto& component : object.Components()) {
        // The cast to the base class catches every kind of graphic, and the other components stay
        // enabled, the toggle among them unless it is a graphic itself.
        if (auto* graphic = dynamic_cast<engine::UiGraphic*>(component.get())) graphic->SetEnabled(false);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) HideGraphics(object.Child(i));
}

}  // namespace

void SoundChooserToggleController::InitializeHidden(engine::SceneObject& parent, engine::ToggleGroup* toggleGroup) {
    Object().SetParent(&parent, false);
    Object().SetLocalScale(engine::Vec3{0, 0, 0});
    if (engine::Toggle* t = toggleSound.Get()) {
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(toggleGroup);
        // Taking the group's selection is the point of this row. The change still reaches
        // OnValueChanged, which drops it because isEnabled is false.
        t->SetIsOn(true);
    }
    if (engine::Text* label = textLabel.Get()) label->SetText("");
    if (engine::SceneObject* lock = lockObject.Get()) lock->SetActive(false);
    if (engine::SceneObject* bin = trashBinObject.Get()) bin->SetActive(false);
    HideGraphics(Object());
}

// Does not look at isEnabled itself; each caller must do so first.
void SoundChooserToggleController::Report() {
    if (onSoundSelectedCallback) onSoundSelectedCallback(resultSound);
}

void SoundChooserToggleController::OnClickLabel() {
    engine::Toggle* t = toggleSound.Get();
    if (t == nullptr) return;
    if (t->IsOn()) {
        if (isEnabled) Report();
    } else {
        // No report here: the change comes back through OnValueChanged, which checks isEnabled and
        // reports. Reporting here as well would start the preview twice.
        t->SetIsOn(true);
    }
}

void SoundChooserToggleController::OnClickLock() {
    // Reports without touching the toggle, so a locked sound can be heard while the group's
    // selection stays where it was.
    if (isEnabled) Report();
}

void SoundChooserToggleController::OnValueChanged(bool isOn) {
    // Moving the selection from row A to row B switches A off and B on; only B reports.
    if (isEnabled && isOn) Report();
}

void SoundChooserToggleController::OnClickDelete() {
    // The callback leads to a refill of the tab that destroys this row, so nothing may use the row
    // after it.
    if (isEnabled && onExternalSoundDeletedCallback) onExternalSoundDeletedCallback(resultSound);
}
