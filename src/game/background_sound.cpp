#include "game/background_sound.h"

#include "shell/zorvik_app.h"

namespace {

bool SoundOn() {
    ZorvikApp* app = ZorvikApp::Instance();
    return app != nullptr && app->SoundEnabled();
}

}  // namespace

void BackgroundSound::OnCreate() {
    MovingElement::OnCreate();
    soundSource = GetComponent<engine::AudioSource>();
}

void BackgroundSound::OnStart() {
    if (!poolable) Register();
    if (engine::AudioSource* source = soundSource.Get(); source != nullptr && SoundOn()) source->Play();
}

void BackgroundSound::OnPause() {
    paused = true;
    if (engine::AudioSource* source = soundSource.Get()) source->Stop();
}

void BackgroundSound::OnResume() {
    paused = false;
    if (engine::AudioSource* source = soundSource.Get(); source != nullptr && SoundOn()) source->Play();
}
