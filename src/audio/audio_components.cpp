/*
 * Connects the audio module to the rest of the program: its component types go into the registry,
 * and the shell gets a hook that leads to the audio manager. The hook's object holds no manager;
 * each call fetches the current instance and forwards to it.
 */
#include "audio/audio_components.h"

#include "audio/ambient_sound.h"
#include "audio/overlay_choose_sound_controller.h"
#include "audio/sound_chooser_page.h"
#include "audio/sound_chooser_toggle_controller.h"
#include "audio/zorvik_audio_manager.h"
#include "engine/core/component_registry.h"
#include "shell/shell_hand_overs.h"

namespace {

/// The manager seen through the shell's hook; stateless, so one serves every run.
class ManagerHandOver final : public AudioHandOver {
public:
    void InitializeAudio() override {
        // Looked up again here, because the manager may have gone since the shell obtained this
        // object.
        if (ZorvikAudioManager* manager = ZorvikAudioManager::Instance()) manager->InitializeAudio();
    }
    void RegisterSoundsFromExternalGallery() override {
        if (ZorvikAudioManager* manager = ZorvikAudioManager::Instance()) manager->RegisterSoundsFromExternalGallery();
    }
    void SceneStarted() override {
        if (ZorvikAudioManager* manager = ZorvikAudioManager::Instance()) manager->OnSceneStarted();
    }
};

}  // namespace

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
    registry.Add<AmbientSound>("AmbientSound");
    registry.Add<OverlayChooseSoundController>("OverlayChooseSoundController");
    registry.Add<SoundChooserToggleController>("SoundChooserToggleController");
    registry.Add<SoundChooserPage>("SoundChooserPage");
}

void InstallAudioHandOver() {
    // Static, so the pointer given out stays valid after this function returns.
    static ManagerHandOver handOver;
    ShellHandOvers::Current().audioManager = []() -> AudioHandOver* {
        // Null tells the shell that there is no manager at the moment; the answer is worked out at
        // each call, so a manager created later is found.
        return ZorvikAudioManager::Instance() != nullptr ? &handOver : nullptr;
    };
}
