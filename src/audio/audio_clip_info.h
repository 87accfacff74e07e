// A piece of music waiting for the music channel: the clip and how to play it.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

struct AudioClipInfo {
    std::shared_ptr<engine::AudioClip> Clip;
    float Pitch = 1;
    float Volume = 1;
    /// Start position in seconds.
    float Time = 0;
};
