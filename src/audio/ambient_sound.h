// Marks an audio source of a scene as an ambient sound the audio manager
// plays by name, or loops for as long as the scene lasts. It has no behaviour
// of its own; the manager collects these when a scene has started.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

class AmbientSound : public engine::Component {
public:
    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }
    const std::string& Id() const { return id; }
    bool Loop() const { return loop; }

    static void Describe(engine::TypeBuilder<AmbientSound>& type) {
        type.Field("audioSource", &AmbientSound::audioSource)
            .Field("id", &AmbientSound::id)
            .Field("loop", &AmbientSound::loop);
    }

private:
    engine::Handle<engine::AudioSource> audioSource;
    std::string id;
    bool loop = false;
};
