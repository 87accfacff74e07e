// The settings screen.
#include "game/interface_settings.h"

#include "audio/zorvik_audio_manager.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/scenes.h"
#include "shell/zorvik_app.h"

// Shows the stored sound setting on the switch when the screen opens and writes it back when the
// screen is left. The back key and both buttons go through Leave, which keeps the order of saving,
// retiring the language list and loading the next scene. A missing switch or list is logged and
// the screen still starts, but without an application object the set-up stops early.
void InterfaceSettings::OnStart() {
    if (ZorvikAudioManager* audio = ZorvikAudioManager::Instance()) audio->StopBackgroundMusic();
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfaceSettings: no application object; the first scene did not run");
        return;
    }
    if (engine::Toggle* toggle = checkBoxSound.Get()) {
        toggle->SetIsOnWithoutNotify(app->SoundEnabled());
    } else {
        engine::Log::Error("InterfaceSettings: checkBoxSound is null");
    }
    if (LanguageGroupController* group = languageGroupController.Get()) {
        group->FillLanguageList(nullptr);
    } else {
        engine::Log::Error("InterfaceSettings: languageGroupController is null");
    }
    app->OnSceneStarted(*this);
}

void InterfaceSettings::OnUpdate() {
    // Read before the base's handling, which may close the pop-up that takes the key.
    const bool popUpTakesBack = IsPopUpVisible();
    InterfaceScene::OnUpdate();
    if (GetWorld().GetInput().BackReleased() && !popUpTakesBack) ClickBack();
}

void InterfaceSettings::ClickBack() { Leave(Scenes::START); }

void InterfaceSettings::ClickAbout() { Leave(Scenes::ABOUT); }

void InterfaceSettings::ApplySettings() {
    ZorvikApp* app = ZorvikApp::Instance();
    engine::Toggle* toggle = checkBoxSound.Get();
    // Without a switch the stored setting stays as it was.
    if (app != nullptr && toggle != nullptr) app->SetSoundEnabled(toggle->IsOn());
}

void InterfaceSettings::Leave(const char* sceneName) {
    // The switch belongs to this scene, so its state is read before the next scene is asked for.
    ApplySettings();
    if (LanguageGroupController* group = languageGroupController.Get()) group->OnBeforeLoadScene();
    GetWorld().LoadScene(sceneName);
}
