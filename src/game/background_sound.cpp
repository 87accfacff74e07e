/*
 * Ties the object's audio source to the level's pause cycle: the source is looked up once at
 * creation, then started and stopped by the callbacks, with the sound setting read anew at each
 * start.
 */
#include "game/background_sound.h"

#include "shell/zorvik_app.h"

void BackgroundSound::OnCreate() {
    MovingElement::OnCreate();
    soundSource = GetComponent<engine::AudioSource>();
}

void BackgroundSound::OnStart() {
    MovingElement::OnStart();
    if (engine::AudioSource* source = soundSource.Get(); source != nullptr && ZorvikApp::IsSoundOn()) source->Play();
}

void BackgroundSound::OnPause() {
    paused = true;
    if (engine::AudioSource* source = soundSource.Get()) source->Stop();
}

void BackgroundSound::OnResume() {
    paused = false;
    if (engine::AudioSource* source = soundSource.Get(); source != nullptr && ZorvikApp::IsSoundOn()) source->Play();
}
