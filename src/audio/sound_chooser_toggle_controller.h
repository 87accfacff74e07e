// One row of the sound chooser: a toggle that selects the row's sound, the
// sound's name (shown as plain text: the names come from the player), a lock
// shown instead of the toggle for a sound that is not available, and a trash
// bin for the player's own sounds. Until Initialize, and again after
// DisableCallback, the row reports nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/audio_element.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"

class SoundChooserToggleController : public engine::Component {
public:
    using SoundCallback = std::function<void(std::shared_ptr<AudioElement>)>;

    /// Listens to the authored toggle, and to the Buttons on the label, the
    /// lock and the trash bin when they carry one.
    void OnCreate() override;

    /// Child of `parent` at scale 1, in `toggleGroup`, set to `isOn` (which is
    /// not a selection), labelled `text`; then live.
    void Initialize(engine::SceneObject& parent, engine::ToggleGroup* toggleGroup, const std::string& text, bool isOn,
                    std::shared_ptr<AudioElement> sound, SoundCallback onSoundSelected,
                    SoundCallback onExternalSoundDeleted);
    /// An invisible row (scale 0) that holds the group's selection while the
    /// chosen sound is not in the list; it never reports.
    void InitializeHidden(engine::SceneObject& parent, engine::ToggleGroup* toggleGroup);
    /// Reports the sound again when already on (a replay), else switches the toggle on.
    void OnClickLabel();
    void OnClickLock();
    /// Reports the row's sound when live and switched on.
    void OnValueChanged(bool isOn);
    void OnClickDelete();
    void DisableCallback() { isEnabled = false; }

    const std::shared_ptr<AudioElement>& ResultSound() const { return resultSound; }
    engine::Toggle* ToggleSound() const { return toggleSound.Get(); }
    engine::Text* TextLabel() const { return textLabel.Get(); }
    bool IsEnabled() const { return isEnabled; }

    static void Describe(engine::TypeBuilder<SoundChooserToggleController>& type) {
        type.Field("toggleSound", &SoundChooserToggleController::toggleSound)
            .Field("textLabel", &SoundChooserToggleController::textLabel)
            .Field("lockObject", &SoundChooserToggleController::lockObject)
            .Field("trashBinObject", &SoundChooserToggleController::trashBinObject)
            .Field("rectTransform", &SoundChooserToggleController::rectTransform);
    }

private:
    void Report();

    engine::Handle<engine::Toggle> toggleSound;
    engine::Handle<engine::Text> textLabel;
    engine::Handle<engine::SceneObject> lockObject;
    engine::Handle<engine::SceneObject> trashBinObject;
    engine::Handle<engine::RectTransform> rectTransform;
    std::shared_ptr<AudioElement> resultSound;
    SoundCallback onSoundSelectedCallback;
    SoundCallback onExternalSoundDeletedCallback;
    bool isEnabled = false;
};
