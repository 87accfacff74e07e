// The shell's audio manager: a catalogue of named sounds, a small set of
// effect channels reused oldest-first, one background music at a time with
// half-second fades between pieces, and the ambient sounds a scene carries.
// Abstract: each app derives its own manager that registers its sounds. One
// lives per process, on an object of the first scene; callers reach it
// through Instance(). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/audio_clip_info.h"
#include "audio/audio_element.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

class ZorvikAudioManager : public engine::Component {
public:
    enum class BackgroundMusicState { NoMusic = 0, FadeIn = 1, Normal = 2, FadeOut = 3 };
    using ElementPtr = std::shared_ptr<AudioElement>;
    using Clip = AudioElement::Clip;

    /// Seconds of a full fade, in or out.
    static constexpr float FADE_SECONDS = 0.5f;

    /// The live manager, or nullptr; reads as nullptr once its object is destroyed.
    static ZorvikAudioManager* Instance() { return instance.Get(); }

    // Virtual operations, in their fixed slot order.
    /// Keeps the first manager across scene loads; a later one destroys its own object.
    void OnCreate() override;
    void OnStart() override {}
    /// Runs the music's fades, when the app has background music.
    void OnUpdate() override;
    /// Builds the channels, once, from the application's first-time
    /// initialisation; a subclass calls this first and then registers its sounds.
    virtual void InitializeAudio();
    /// Collects the scene's ambient sounds and starts the looping ones, when the app has ambient sounds.
    virtual void OnSceneStarted();
    /// The stock sounds the sound chooser offers.
    virtual std::vector<ElementPtr> GetSoundChooserStockSounds() const { return {}; }
    /// The sound that replaces a deleted sound of the player's own; nullptr: none.
    virtual ElementPtr GetDeletedSoundSubstitute() const { return nullptr; }

    /// Plays `element` on an effect channel: a free one, else the one started
    /// longest ago, which is cut off. Nothing happens with sound switched off,
    /// without a clip or without channels. Allocates nothing.
    void PlaySoundEffect(AudioElement& element, float volume = 1);
    /// The music channel's play position in seconds (0 without one); any
    /// waiting music is dropped and what plays fades out.
    float StopBackgroundMusic();
    /// Fades the music out and stops every effect; ambient sounds go on.
    void StopAllSounds();
    /// Plays the first ambient sound called `id`, restarting it; nothing without one.
    void PlayAmbientSound(std::string_view id);
    /// The first catalogue element whose id is exactly `id`, or nullptr.
    ElementPtr FindAudioElementById(std::string_view id) const;
    /// Stops the effects and lets the clips of the chosen kinds of dynamic sound go.
    void UnloadDynamicSounds(bool dynamicResources, bool dynamicExternal);
    // The external gallery: the player's own sound files, kept in the
    // preference store as entries "SoundGallery/<i>/Id", ".../FriendlyName"
    // and ".../Filename", contiguous from 0; the first index whose three keys
    // are not all there ends the gallery. In the catalogue each is a
    // DynamicExternal element.
    static constexpr const char* PREFERENCE_KEY_GALLERY = "SoundGallery";
    static constexpr const char* PREFERENCE_KEY_SOUND_ID = "Id";
    static constexpr const char* PREFERENCE_KEY_SOUND_FRIENDLYNAME = "FriendlyName";
    static constexpr const char* PREFERENCE_KEY_SOUND_FILENAME = "Filename";

    /// Adds the stored entries to the catalogue, once at start-up; an entry
    /// with an empty field is skipped (and kept in the store). Loads no clip.
    void RegisterSoundsFromExternalGallery();
    /// Registers and stores a new external sound after the stored entries; an
    /// empty `id` is a new random 32-digit hex id, drawn again while taken.
    /// Counts the addition in the application's NumExternalAddedSounds.
    ElementPtr AddNewSoundToExternalGallery(const std::string& friendlyName, const std::string& filename,
                                            std::string id = "");
    /// Deletes every stored entry with that id, moving the later ones down so
    /// none is lost, and every catalogue element with it. Nothing when the
    /// store has no such entry. The sound's file is not touched.
    void RemoveSoundFromExternalGallery(std::string_view soundId);
    /// The catalogue's external sounds, in catalogue order.
    std::vector<ElementPtr> GetExternalGallery() const;
    std::vector<ElementPtr> GetSoundChooserExternalSounds() const { return GetExternalGallery(); }
    /// Starts loading the clip of each, on routines of this manager.
    void LoadDynamicExternalSounds(const std::vector<ElementPtr>& sounds);

    /// For development runs (--external-gallery): lets the sound chooser offer
    /// the external gallery whatever the app says.
    static void SetExternalGalleryAllowedForRun(bool value) { externalGalleryAllowedForRun = value; }
    /// The app's AllowExternalGallery, or the development override.
    static bool IsExternalGalleryAllowed();

    // Read-only views, for tools and tests.
    BackgroundMusicState MusicState() const { return musicState; }
    const std::vector<AudioChannel>& CommonAudioChannels() const { return commonAudioChannels; }
    const std::optional<AudioChannel>& BackgroundMusicAudioChannel() const { return backgroundMusicAudioChannel; }
    bool HasPendingMusic() const { return nextClipInfo.has_value(); }
    int NumCommonAudioChannels() const { return numCommonAudioChannels; }

    /// The authored fields; a derived manager's Describe calls it with its own builder.
    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        type.Field("numCommonAudioChannels", &ZorvikAudioManager::numCommonAudioChannels);
    }

protected:
    void PlaySoundEffect(std::string_view id, float volume = 1);
    /// Asks for `element` as the music: it starts once what plays has faded
    /// out. Nothing is remembered with sound switched off.
    void PlayBackgroundMusic(AudioElement& element, float volume = 1, float time = 0);
    void PlayBackgroundMusic(std::string_view id, float volume = 1, float time = 0);

    /// Appends to the catalogue without looking for a duplicate id; returns `element`.
    ElementPtr RegisterAudioElement(ElementPtr element);
    ElementPtr RegisterStockStaticSoundEffect(std::string id, std::string friendlyName, Clip clip, float pitch = 1);
    /// The friendly name is the id.
    ElementPtr RegisterStockStaticSoundEffect(std::string id, Clip clip, float pitch = 1);
    ElementPtr RegisterStockDynamicSoundEffect(std::string id, std::string friendlyName, std::string filename,
                                               float pitch);
    ElementPtr RegisterBackgroundMusic(std::string id, Clip clip, float pitch = 1);
    const std::vector<ElementPtr>& GetAudioCollection() const { return audioCollection; }
    int GetNumberOfSoundsInExternalGallery() const;

    int numCommonAudioChannels = 0;

private:
    /// Whether the app lets sound play now; false, logged once, without an application object.
    bool SoundEnabled() const;
    static bool AppHasBackgroundMusic();
    static bool AppHasAmbientSounds();

    AudioChannel* GetAvailableCommonAudioChannel();
    void ControlBackgroundMusic(float deltaTime);
    void StartNextBackgroundMusic();
    void StartFadeOut();
    void FindAmbientSounds();
    void PlayAmbient(AudioChannel& channel);
    AudioChannel MakeChannel();
    void RemoveAudioElement(std::string_view id);

    struct GalleryEntry {
        std::string id;
        std::string friendlyName;
        std::string filename;
    };
    void SaveSoundToExternalGallery(int index, const std::string& id, const std::string& friendlyName,
                                    const std::string& filename);
    /// False, with the outputs untouched, when any of the entry's keys is missing.
    bool ReadSoundFromExternalGallery(int index, std::string& id, std::string& friendlyName,
                                      std::string& filename) const;
    void DeleteSoundFromExternalGallery(int index);
    /// The first stored index with that id, or -1.
    int GetExternalGalleryIndex(std::string_view soundId) const;
    /// The stored entries up to the first unreadable index, empty fields included.
    std::vector<GalleryEntry> ReadStoredGallery() const;
    static std::string GetGalleryKeyForId(int index);
    static std::string GetGalleryKeyForFriendlyName(int index);
    static std::string GetGalleryKeyForFilename(int index);
    bool IdTaken(std::string_view id) const;

    static inline bool externalGalleryAllowedForRun = false;

    static inline engine::Handle<ZorvikAudioManager> instance;

    std::vector<ElementPtr> audioCollection;
    std::vector<AudioChannel> commonAudioChannels;
    std::optional<AudioChannel> backgroundMusicAudioChannel;
    std::optional<std::vector<std::pair<std::string, AudioChannel>>> ambientAudioChannels;
    BackgroundMusicState musicState = BackgroundMusicState::NoMusic;
    float fadeInFinalVolume = 0;
    float deltaVolume = 0;
    std::optional<AudioClipInfo> nextClipInfo;
};
