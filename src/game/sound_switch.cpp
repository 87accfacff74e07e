/*
 * Keeps a toggle and the app's sound setting in step: each update copies the setting to the
 * toggle, and the listener sends the player's flips to the audio manager.
 */
#include "game/sound_switch.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/corsavo_audio_manager.h"
#include "shell/zorvik_app.h"

void SoundSwitch::OnStart() {
    engine::Toggle* found = Object().GetComponent<engine::Toggle>();
    if (found == nullptr) {
        engine::Log::Error("SoundSwitch on " + Object().Path() + ": no Toggle on the object");
        return;
    }
    toggle = found;
    OnUpdate();
    found->AddOnValueChangedListener([](bool on) { CorsavoAudioManager::OnSoundOnOff(on); });
}

void SoundSwitch::OnUpdate() {
    engine::Toggle* t = toggle.Get();
    ZorvikApp* app = ZorvikApp::Instance();
    // Set without notifying, or the listener would treat this correction as a flip by the player.
    if (t != nullptr && app != nullptr && t->IsOn() != app->SoundEnabled())
        t->SetIsOnWithoutNotify(app->SoundEnabled());
}
