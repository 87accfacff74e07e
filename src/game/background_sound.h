// A sound of the level's world (waves, a distant bell): it plays from the
// scene's start when sound is on, stops when the level pauses and starts again
// when it resumes.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "game/moving_element.h"

class BackgroundSound : public MovingElement {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnPause() override;
    void OnResume() override;

private:
    engine::Handle<engine::AudioSource> soundSource;
};
