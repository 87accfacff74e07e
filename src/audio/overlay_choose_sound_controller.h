// The sound chooser: an OverlayTabController frame listing the app's stock
// sounds (tab 0) and, when the app allows it, the player's own sounds of the
// external gallery (tab 1) with a button to add one. Selecting a row plays it
// as a preview; OK hands the selected sound to the caller (nullptr: none, as
// after the selected sound was deleted). While the chooser is open the
// sound setting is on, so previews are heard; cancel puts the setting back,
// OK keeps it on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_element.h"
#include "audio/sound_chooser_toggle_controller.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_toggle_group.h"
#include "widgets/overlay_tab_controller.h"

class OverlayChooseSoundController : public engine::Component {
public:
    using ElementPtr = std::shared_ptr<AudioElement>;
    using OkCallback = std::function<void(ElementPtr chosen)>;
    using DeleteCallback = std::function<void(ElementPtr deleted, ElementPtr substitute)>;

    static constexpr int TAB_INDEX_DEFAULT = 0;
    static constexpr int TAB_INDEX_EXTERNAL = 1;

    /// Opens the chooser with `currentSound` selected (may be nullptr).
    void InitializeSoundOverlay(const engine::AssetRef& titleFont, const std::string& titleText,
                                ElementPtr currentSound, OkCallback onOk, DeleteCallback onDeleteExternalSound,
                                engine::SceneObject* overlayBackground = nullptr);
    /// A row was selected: stops every sound, lets the resource clips go,
    /// previews `element` and, when it is available, selects it.
    void OnSelectSound(ElementPtr element);
    /// A row's trash bin: removes the sound from the gallery, replaces it by
    /// the manager's substitute where it was selected or current, tells the
    /// caller and fills the tab again.
    void OnDeleteExternalSound(const ElementPtr& element);
    /// The toggle of the first row labelled with the sound's friendly name, or nullptr.
    engine::Toggle* FindToggleBySoundName(const AudioElement& sound) const;
    /// No file picker here; a platform with one adds through the manager's AddNewSoundToExternalGallery.
    void OnAddNewExternalSound() {}

    /// Applies the scroll position asked for by the last tab fill once the new
    /// rows have been laid out.
    void OnUpdate() override;

    const ElementPtr& SelectedSound() const { return selectedSound; }
    const ElementPtr& CurrentSound() const { return currentSound; }
    bool WasSoundEnabled() const { return wasSoundEnabled; }
    /// The rows of the shown tab, the hidden row last when there is one.
    std::vector<SoundChooserToggleController*> SoundToggles() const;
    engine::SceneObject* HiddenToggle() const { return hiddenToggle.Get(); }
    OverlayTabController* GetOverlayTabController() const { return overlayTabController.Get(); }
    /// The scroll position the last tab fill asked for.
    float WantedScrollPosition() const { return wantedScrollPosition; }

    static void Describe(engine::TypeBuilder<OverlayChooseSoundController>& type) {
        type.Field("soundTemplate", &OverlayChooseSoundController::soundTemplate)
            .Field("soundGroup", &OverlayChooseSoundController::soundGroup)
            .Field("scrollRect", &OverlayChooseSoundController::scrollRect)
            .Field("toggleGroup", &OverlayChooseSoundController::toggleGroup)
            .Field("overlayTabController", &OverlayChooseSoundController::overlayTabController)
            .Field("addExternalSoundTemplate", &OverlayChooseSoundController::addExternalSoundTemplate);
    }

private:
    void OnTabLoaded(int tabIndex);
    void OnOk();
    void OnCancel();

    engine::TemplateRef soundTemplate;
    engine::Handle<engine::SceneObject> soundGroup;
    engine::Handle<engine::ScrollView> scrollRect;
    engine::Handle<engine::ToggleGroup> toggleGroup;
    engine::Handle<OverlayTabController> overlayTabController;
    engine::TemplateRef addExternalSoundTemplate;
    engine::Handle<engine::SceneObject> hiddenToggle;
    OkCallback onOkCallback;
    DeleteCallback onDeleteExternalSoundCallback;
    ElementPtr selectedSound;
    ElementPtr currentSound;
    std::vector<engine::Handle<SoundChooserToggleController>> soundToggles;
    bool wasSoundEnabled = false;
    float wantedScrollPosition = 1;
    long scrollAskedInFrame = -1;  // -1: nothing to apply
};
