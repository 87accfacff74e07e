// One named sound of the audio manager's catalogue: what callers play it by,
// the name shown in choosers, and where its clip comes from. Static sounds get
// their clip when they are made; dynamic ones load it on first use and can let
// it go again.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/routine.h"

namespace engine {
class Component;
}

class AudioElement : public std::enable_shared_from_this<AudioElement> {
public:
    enum class eAudioType { SoundEffect = 0, BackgroundMusic = 1 };
    enum class eLoadType { Static = 0, DynamicResources = 1, DynamicExternal = 2 };
    using Clip = std::shared_ptr<engine::AudioClip>;

    static std::shared_ptr<AudioElement> CreateStockStaticSound(std::string id, std::string friendlyName, Clip clip,
                                                                float pitch);
    /// `filename` is the sound's path below the asset folders, such as "sounds/shot.ogg".
    static std::shared_ptr<AudioElement> CreateStockDynamicSound(std::string id, std::string friendlyName,
                                                                 std::string filename, float pitch);
    /// `filename` is a file of the device; its clip exists only once it has been loaded from there.
    static std::shared_ptr<AudioElement> CreateExternalSound(std::string id, std::string friendlyName,
                                                             std::string filename);
    static std::shared_ptr<AudioElement> CreateStockStaticBackgroundMusic(std::string id, Clip clip, float pitch);

    virtual ~AudioElement() = default;
    AudioElement(const AudioElement&) = delete;
    AudioElement& operator=(const AudioElement&) = delete;

    const std::string& Id() const { return id; }
    const std::string& FriendlyName() const { return friendlyName; }
    const std::string& Filename() const { return filename; }
    /// The clip held now; for dynamic sounds nullptr until loaded.
    const Clip& GetClip() const { return clip; }
    eAudioType Type() const { return type; }
    eLoadType LoadType() const { return loadType; }
    float Pitch() const { return pitch; }

protected:
    // Virtual operations, in their fixed slot order.
    /// The asset path of a dynamic-resources sound: its Filename.
    virtual std::string GetSoundPath() const { return filename; }

public:
    virtual bool IsAvailable() const { return true; }

    bool IsLoadTypeStatic() const { return loadType == eLoadType::Static; }
    bool IsLoadTypeDynamicResources() const { return loadType == eLoadType::DynamicResources; }
    bool IsLoadTypeDynamicExternal() const { return loadType == eLoadType::DynamicExternal; }
    bool IsSameAs(const AudioElement& other) const { return id == other.id; }

    /// The clip, loading a dynamic-resources sound from the assets of the
    /// current world on first use; nullptr when there is none to play. A path
    /// that cannot be loaded is logged once and not tried again until
    /// UnloadAudioClip.
    Clip GetAudioClip();
    /// Dynamic sounds forget their clip (the next GetAudioClip loads it again);
    /// static ones keep it.
    void UnloadAudioClip();
    /// For an external sound without a clip: starts the routine, run by
    /// `component`, that loads the clip from the sound's file a frame later.
    /// Nothing for other sounds, or while a load is under way or has failed
    /// (until UnloadAudioClip). A file that cannot be read leaves the sound
    /// silent, with one log line naming the file.
    void LoadClipFromExternalFile(engine::Component& component);
    bool IsLoadingClip() const { return loading; }

protected:
    AudioElement(std::string id, std::string friendlyName, std::string filename, Clip clip, float pitch,
                 eAudioType type, eLoadType loadType);

private:
    static engine::Routine CoLoadClipFromExternalFile(std::weak_ptr<AudioElement> element, std::string path);

    std::string id;
    std::string friendlyName;
    std::string filename;
    Clip clip;
    float pitch;
    eAudioType type;
    eLoadType loadType;
    bool loadFailed = false;
    bool loading = false;
};
