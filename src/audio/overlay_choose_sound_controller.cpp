/*
 * Runs the sound chooser from opening to OK or cancel. InitializeSoundOverlay stores the caller's
 * callbacks and selection, then hands the tab frame callbacks that lead back here. Each tab load
 * throws the old rows away and builds new ones from the audio manager's lists, and the rows report
 * selections and deletions through callbacks of their own. The selected sound is the state shared
 * by all these steps: it decides which row is on and where the list scrolls. The scroll position
 * is set during the fill and once more in a later frame.
 */
#include "audio/overlay_choose_sound_controller.h"

#include "audio/zorvik_audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "shell/zorvik_app.h"

void OverlayChooseSoundController::InitializeSoundOverlay(const engine::AssetRef& titleFont,
                                                          const std::string& titleText, ElementPtr current,
                                                          OkCallback onOk, DeleteCallback onDeleteExternalSound,
                                                          engine::SceneObject* overlayBackground) {
    // Stays -1 when the external gallery is not allowed. Otherwise the chooser opens on the tab
    // that lists the current sound: 1 for an external sound, 0 for a stock sound or none.
    int initialTab = -1;
    if (ZorvikAudioManager::IsExternalGalleryAllowed()) {
        initialTab =
            current != nullptr && current->IsLoadTypeDynamicExternal() ? TAB_INDEX_EXTERNAL : TAB_INDEX_DEFAULT;
    }
    // Checked before anything is changed, so a chooser without its frame leaves the sound setting
    // and the stored callbacks as they were.
    OverlayTabController* frame = overlayTabController.Get();
    if (frame == nullptr) {
        engine::Log::Error("OverlayChooseSoundController: overlayTabController is null in " + Object().Path());
        return;
    }
    // The callbacks below are kept by other objects, so they hold a handle and look the chooser up
    // at each call instead of keeping a bare pointer.
    engine::Handle<OverlayChooseSoundController> self(this);
    frame->SetOnOkCallback([self] {
        if (OverlayChooseSoundController* chooser = self.Get()) chooser->OnOk();
    });
    frame->SetOnCancelCallback([self] {
        if (OverlayChooseSoundController* chooser = self.Get()) chooser->OnCancel();
    });
    ZorvikApp* app = ZorvikApp::Instance();
    // Read before the setting is switched on in the next line, or OnCancel would have nothing to
    // go back to. Without an app it counts as off.
    wasSoundEnabled = app != nullptr && app->SoundEnabled();
    if (app != nullptr) app->SetSoundEnabled(true);
    onOkCallback = std::move(onOk);
    onDeleteExternalSoundCallback = std::move(onDeleteExternalSound);
    selectedSound = current;
    currentSound = std::move(current);
    if (overlayBackground != nullptr) overlayBackground->SetActive(true);
    // Comes last, because loading a tab runs OnTabLoaded, which reads selectedSound to mark the
    // row that is on.
    frame->Initialize(
        [self](int tab) {
            if (OverlayChooseSoundController* chooser = self.Get()) chooser->OnTabLoaded(tab);
        },
        initialTab, titleFont, overlayBackground, titleText);
}

void OverlayChooseSoundController::OnOk() {
    if (ZorvikAudioManager* manager = ZorvikAudioManager::Instance()) manager->StopAllSounds();
    if (onOkCallback) onOkCallback(selectedSound);
}

void OverlayChooseSoundController::OnCancel() {
    // Rows are silenced first, so a toggle that changes while the chooser closes cannot report a
    // selection and start another preview.
    for (SoundChooserToggleController* row : SoundToggles()) row->DisableCallback();
    if (ZorvikAudioManager* manager = ZorvikAudioManager::Instance()) manager->UnloadDynamicSounds(true, true);
    if (ZorvikApp* app = ZorvikApp::Instance()) app->SetSoundEnabled(wasSoundEnabled);
}

std::vector<SoundChooserToggleController*> OverlayChooseSoundController::SoundToggles() const {
    std::vector<SoundChooserToggleController*> rows;
    for (const auto& row : soundToggles) {
        if (SoundChooserToggleController* r = row.Get()) rows.push_back(r);
    }
    return rows;
}

void OverlayChooseSoundController::OnTabLoaded(int tabIndex) {
    soundToggles.clear();
    // The hidden row was placed under the list's parent, not in the list, so it is destroyed
    // through its own handle.
    if (engine::SceneObject* hidden = hiddenToggle.Get()) GetWorld().Destroy(*hidden);
    hiddenToggle.Reset();
    engine::ToggleGroup* group = toggleGroup.Get();
    engine::SceneObject* list = soundGroup.Get();
    if (group == nullptr || list == nullptr) {
        engine::Log::Error("OverlayChooseSoundController: toggleGroup or soundGroup is null in " + Object().Path());
        return;
    }
    engine::SceneObject& groupObject = group->Object();
    // Counting upwards skips no child, because a destroyed object stays among the children until
    // the frame ends.
    for (size_t i = 0; i < groupObject.ChildCount(); ++i) GetWorld().Destroy(groupObject.Child(i));

    ZorvikAudioManager* manager = ZorvikAudioManager::Instance();
    if (manager != nullptr) manager->UnloadDynamicSounds(true, true);
    // Stays empty without a manager; the fill then goes on and makes just the hidden row on the
    // stock tab.
    std::vector<ElementPtr> sounds;
    if (manager != nullptr) {
        sounds = tabIndex == TAB_INDEX_EXTERNAL ? manager->GetSoundChooserExternalSounds()
                                                : manager->GetSoundChooserStockSounds();
    }

    engine::Handle<OverlayChooseSoundController> self(this);
    auto onSelect = [self](ElementPtr sound) {
        if (OverlayChooseSoundController* chooser = self.Get()) chooser->OnSelectSound(std::move(sound));
    };
    auto onDelete = [self](const ElementPtr& sound) {
        if (OverlayChooseSoundController* chooser = self.Get()) chooser->OnDeleteExternalSound(sound);
    };
    int selectedRow = -1;
    int rowNumber = 0;
    for (const ElementPtr& sound : sounds) {
        engine::SceneObject* rowObject = GetWorld().Instantiate(soundTemplate, list);
        if (rowObject == nullptr) break;  // Instantiate logged why
        auto* row = rowObject->GetComponent<SoundChooserToggleController>();
        if (row == nullptr) {
            engine::Log::Error("OverlayChooseSoundController: template \"" + soundTemplate.name +
                               "\" has no SoundChooserToggleController");
            GetWorld().Destroy(*rowObject);
            break;
        }
        // Compared by id, so the row is found even when the selection is a different object for
        // the same sound.
        const bool isOn = selectedSound != nullptr && sound->IsSameAs(*selectedSound);
        if (isOn && selectedRow < 0) selectedRow = rowNumber;
        row->Initialize(*list, group, sound->FriendlyName(), isOn, sound, onSelect, onDelete);
        soundToggles.emplace_back(row);
        ++rowNumber;
    }
    if (tabIndex == TAB_INDEX_EXTERNAL) {
        GetWorld().Instantiate(addExternalSoundTemplate, &groupObject);
        // External clips start loading as soon as their rows are listed, since GetAudioClip does
        // not load them when a preview is asked for.
        if (manager != nullptr) manager->LoadDynamicExternalSounds(sounds);
    }
    // Reached when nothing is selected or the selected sound is not on this tab, for instance a
    // stock sound while the external tab is shown.
    if (selectedRow < 0) {
        // Placed beside the list rather than in it, so it does not count in the scroll position
        // worked out below.
        engine::SceneObject* hidden = GetWorld().Instantiate(soundTemplate, list->Parent());
        auto* row = hidden != nullptr ? hidden->GetComponent<SoundChooserToggleController>() : nullptr;
        if (row != nullptr) {
            row->InitializeHidden(*list->Parent(), group);
            hiddenToggle = hidden;
            soundToggles.emplace_back(row);
        }
    }
    // Rows destroyed above are still children until the frame ends; they take no place.
    int children = 0;
    for (size_t i = 0; i < list->ChildCount(); ++i) children += list->Child(i).IsDestroyed() ? 0 : 1;
    const int r = selectedRow < 0 ? 0 : selectedRow;
    // The top is 1 and the bottom 0. With five children and row 2 selected this gives 1 - 2/4 =
    // 0.5; row 0 gives 1 and row 4 gives 0. Fewer than two children would divide by zero or less,
    // so they take the top.
    wantedScrollPosition = children < 2 ? 1.0f : 1.0f - static_cast<float>(r) / static_cast<float>(children - 1);
    scrollAskedInFrame = GetWorld().Time().FrameCount();
    if (engine::ScrollView* scroll = scrollRect.Get()) scroll->SetNormalizedPosition(wantedScrollPosition);
}

void OverlayChooseSoundController::OnUpdate() {
    // The new rows are laid out by the frame's first pass after the fill; the
    // position set at once was measured on the old ones.
    if (scrollAskedInFrame < 0 || GetWorld().Time().FrameCount() <= scrollAskedInFrame) return;
    // Cleared so the position is applied once; otherwise every later update would pull the list
    // back while the player scrolls.
    scrollAskedInFrame = -1;
    if (engine::ScrollView* scroll = scrollRect.Get()) scroll->SetNormalizedPosition(wantedScrollPosition);
}

void OverlayChooseSoundController::OnSelectSound(ElementPtr element) {
    if (element == nullptr) return;
    if (ZorvikAudioManager* manager = ZorvikAudioManager::Instance()) {
        manager->StopAllSounds();
        manager->UnloadDynamicSounds(true, false);
        // Played after the unloading, which could otherwise drop the clip this preview has just
        // loaded.
        manager->PlaySoundEffect(*element, 1);
    }
    // A sound that is not available is still previewed, but the earlier selection stays and is
    // what OK hands over.
    if (element->IsAvailable()) selectedSound = std::move(element);
}

void OverlayChooseSoundController::OnDeleteExternalSound(const ElementPtr& element) {
    if (element == nullptr) return;
    ZorvikAudioManager* manager = ZorvikAudioManager::Instance();
    ElementPtr substitute = manager != nullptr ? manager->GetDeletedSoundSubstitute() : nullptr;
    if (manager != nullptr) manager->RemoveSoundFromExternalGallery(element->Id());
    // Both sounds are replaced before the caller is told and the tab is filled again, so the
    // refill marks the substitute's row. Without a substitute they become nullptr, and the hidden
    // row takes the selection.
    if (selectedSound != nullptr && selectedSound->IsSameAs(*element)) selectedSound = substitute;
    if (currentSound != nullptr && currentSound->IsSameAs(*element)) currentSound = substitute;
    if (onDeleteExternalSoundCallback) onDeleteExternalSoundCallback(element, substitute);
    // Last, because the refill destroys the row whose trash bin led here and lists the gallery as
    // it is after the removal.
    if (OverlayTabController* frame = overlayTabController.Get()) frame->ReloadCurrentTab();
}

engine::Toggle* OverlayChooseSoundController::FindToggleBySoundName(const AudioElement& sound) const {
    for (SoundChooserToggleController* row : SoundToggles()) {
        if (row->TextLabel() != nullptr && row->TextLabel()->GetText() == sound.FriendlyName()) {
            return row->ToggleSound();
        }
    }
    return nullptr;
}
