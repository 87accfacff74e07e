// One audio source of the audio manager, with the time it last started so the
// manager can reuse the channel that has played longest. Keeps a handle to the
// source, which its scene object owns; once that is gone every call does
// nothing and queries answer silence.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"

class AudioChannel {
public:
    /// Turns the source's looping off.
    explicit AudioChannel(engine::AudioSource& source);

    engine::AudioSource* Source() const { return source.Get(); }
    /// Real seconds since the start of the run at which the channel last started; 0 before.
    double LastStartTimestamp() const { return lastStartTimestamp; }

    float Volume() const;
    void SetVolume(float value);

    /// Restarts the source's own clip from the beginning.
    void Play();
    /// Cuts off what plays and starts `clip` at `time` seconds into it.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch = 1, float volume = 1, float time = 0);
    void Stop();
    void Loop(bool loop);
    bool IsPlaying() const;
    /// The play position in clip seconds.
    float GetCurrentTime() const;
    /// Whether this channel started strictly earlier than `other`.
    bool IsOldest(const AudioChannel& other) const { return lastStartTimestamp < other.lastStartTimestamp; }

private:
    double Now() const;

    engine::Handle<engine::AudioSource> source;
    double lastStartTimestamp = 0;
};
