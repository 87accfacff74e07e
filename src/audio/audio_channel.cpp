/*
 * Wraps one audio source behind a handle that is resolved anew in each call, so a source destroyed
 * in between turns the call into a no-op or a zero answer. Both Play forms stamp the start time
 * before they restart the source, and IsOldest compares those stamps.
 */
#include "audio/audio_channel.h"

#include "engine/core/world.h"

AudioChannel::AudioChannel(engine::AudioSource& source) : source(&source) { source.SetLoop(false); }

// Real time, taken from the world the source belongs to.
double AudioChannel::Now() const {
    engine::AudioSource* s = source.Get();
    return s != nullptr ? s->GetWorld().Time().RealTimeSinceStart() : 0;
}

float AudioChannel::Volume() const {
    engine::AudioSource* s = source.Get();
    return s != nullptr ? s->Volume() : 0;
}

void AudioChannel::SetVolume(float value) {
    if (engine::AudioSource* s = source.Get()) s->SetVolume(value);
}

void AudioChannel::Play() {
    engine::AudioSource* s = source.Get();
    if (s == nullptr) return;
    lastStartTimestamp = Now();
    // Stopped first so that a clip already playing starts over.
    s->Stop();
    s->Play();
}

void AudioChannel::Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch, float volume, float time) {
    engine::AudioSource* s = source.Get();
    if (s == nullptr) return;
    // Stamped only when there is a source, so a dead channel keeps its last time.
    lastStartTimestamp = Now();
    s->Stop();
    s->SetTime(time);
    s->SetPitch(pitch);
    s->SetVolume(volume);
    s->SetClip(clip);
    s->Play();
}

void AudioChannel::Stop() {
    if (engine::AudioSource* s = source.Get()) s->Stop();
}

void AudioChannel::Loop(bool loop) {
    if (engine::AudioSource* s = source.Get()) s->SetLoop(loop);
}

bool AudioChannel::IsPlaying() const {
    engine::AudioSource* s = source.Get();
    return s != nullptr && s->IsPlaying();
}

float AudioChannel::GetCurrentTime() const {
    engine::AudioSource* s = source.Get();
    return s != nullptr ? static_cast<float>(s->Time()) : 0;
}
