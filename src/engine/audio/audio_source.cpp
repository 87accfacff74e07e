/*
 * Keeps a scene object's sound settings, clip and start position, and passes each play, stop or
 * change to the world's AudioSystem. The link between them is `voice`: while it is 0 the system
 * isn't looked up, and the system itself sets it in Play and clears it, with `startTime`, when a
 * sound ends.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clipAsset)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AudioSystem* AudioSource::System() const { return GetWorld().FindSystem<AudioSystem>(); }

bool AudioSource::EnsureClip() {
    if (clip == nullptr && clipAsset.IsSet() && !authoredClipTried) {
        // Without a system the attempt isn't counted, so a later Play can still load the clip.
        if (AudioSystem* system = System()) {
            authoredClipTried = true;  // a bad file is reported once, not on every Play
            clip = system->Clips().LoadAsset(GetWorld(), clipAsset.path);
        }
    }
    return clip != nullptr;
}

void AudioSource::OnCreate() {
    // Authored values get the same limits as the setters.
    volume = std::clamp(volume, 0.0f, 1.0f);
    pitch = AudioClip::ClampPitch(pitch);
    EnsureClip();
}

void AudioSource::OnStart() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    AudioSystem* system = System();
    if (system == nullptr) {
        static bool warned = false;
        if (!std::exchange(warned, true)) Log::Warning("audio: the world has no AudioSystem; sources stay silent");
        return;
    }
    // Returning here leaves a sound already playing, and the start position, untouched.
    if (!IsActiveAndEnabled() || !EnsureClip()) return;
    system->Play(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* system = voice != 0 ? System() : nullptr) {
        system->Stop(*this);
    }
    voice = 0;
    startTime = 0;
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = voice != 0 ? System() : nullptr;
    return system != nullptr && system->IsPlaying(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    // Stop also zeroes the start position, so a silent source skips it and keeps what SetTime
    // stored.
    if (IsPlaying()) Stop();
    clip = std::move(value);
    authoredClipTried = true;  // the authored clip no longer applies
}

void AudioSource::SetVolume(float value) {
    // NaN is tested first because std::clamp would let it through.
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (AudioSystem* system = voice != 0 ? System() : nullptr) system->Changed(*this);
}

void AudioSource::SetPitch(float value) {
    pitch = AudioClip::ClampPitch(value);
    // The system restarts the sound from its current position: 8 clip seconds left at pitch 2 last
    // 4 real seconds.
    if (AudioSystem* system = voice != 0 ? System() : nullptr) system->Changed(*this);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (AudioSystem* system = voice != 0 ? System() : nullptr) system->Changed(*this);
}

double AudioSource::Time() const {
    AudioSystem* system = voice != 0 ? System() : nullptr;
    return system != nullptr ? system->Time(*this) : startTime;
}

void AudioSource::SetTime(double seconds) {
    seconds = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
    if (IsPlaying()) {
        // Seeking to 12 s in a 5 s clip lands on 5, where the next poll ends it or wraps a loop.
        System()->Seek(*this, std::min(seconds, clip->Length()));
    } else {
        // Not clamped yet: the clip may be set after the position.
        voice = 0;
        // Play limits it later: 12 s on a 5 s clip becomes 5, or 0 when looping.
        startTime = seconds;
    }
}

}  // namespace engine
