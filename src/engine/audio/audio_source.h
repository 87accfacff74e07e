// A sound player on a scene object. The source holds its settings and its
// clip; the world's AudioSystem holds what is playing, checks every frame
// whether it still is, and stops it when the source is destroyed, disabled or
// deactivated. Without an AudioSystem in the world nothing plays.
//
// The play position: while playing, Time() is the position reached, in clip
// seconds (it moves at `pitch` clip seconds per real second and wraps when
// looping). While stopped it is where the next Play starts: 0, or what
// SetTime set since. Stop and the natural end bring it back to 0.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    /// From the start position, cutting this source's sound off; needs a clip, an AudioSystem, active and enabled.
    void Play();
    /// Allowed at any time; stopping a silent source only resets the position.
    void Stop();
    bool IsPlaying() const;

    /// Shared with the clip cache and the playing sound; nullptr: no clip.
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    /// Stops what is playing; a start position set while stopped is kept.
    void SetClip(std::shared_ptr<AudioClip> value);

    float Volume() const { return volume; }
    /// Clamped to 0..1; applies at once to a playing sound.
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    /// Clamped to AudioClip::MIN_PITCH..MAX_PITCH; a playing sound goes on at the new pitch.
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool PlayOnAwake() const { return playOnAwake; }
    /// Whether OnStart plays the clip.
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    double Time() const;
    /// Negative is 0; a playing sound jumps there, a stopped one starts there at the next Play (clamped then).
    void SetTime(double seconds);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    AudioSystem* System() const;
    /// Loads the authored clip on first need; false when there is none.
    bool EnsureClip();

    AssetRef clipAsset;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;

    std::shared_ptr<AudioClip> clip;
    bool authoredClipTried = false;
    double startTime = 0;  // where the next Play starts
    uint32_t voice = 0;    // the system's id of what is playing; 0: nothing
};

}  // namespace engine
