#include "audio/audio_components.h"

#include "audio/ambient_sound.h"
#include "audio/zorvik_audio_manager.h"
#include "engine/component_registry.h"
#include "shell/shell_hand_overs.h"

namespace {

/// The manager seen through the shell's hook; stateless, so one serves every run.
class ManagerHandOver final : public AudioHandOver {
public:
    void InitializeAudio() override {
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

void RegisterAudioComponents(engine::ComponentRegistry& registry) { registry.Add<AmbientSound>("AmbientSound"); }

void InstallAudioHandOver() {
    static ManagerHandOver handOver;
    ShellHandOvers::Current().audioManager = []() -> AudioHandOver* {
        return ZorvikAudioManager::Instance() != nullptr ? &handOver : nullptr;
    };
}
