/*
 * Turns requests for sounds, by element or by id, into playback on engine audio sources, and keeps
 * the player's own sounds in the preference store. InitializeAudio builds the channels, so an
 * effect requested before it finds no channel and is dropped. A music request only fills
 * nextClipInfo; the per-frame ControlBackgroundMusic later moves it onto the music channel through
 * the fade states. A gallery sound lives twice, as a numbered store entry and as an element of
 * audioCollection, and adding or removing one changes both. The sound switch is asked when a sound
 * is requested, not while it plays.
 */
#include "audio/zorvik_audio_manager.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "audio/ambient_sound.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "shell/zorvik_app.h"

void ZorvikAudioManager::OnCreate() {
    // The handle reads as null once an earlier manager's object is gone, so a later manager can
    // then take over instead of destroying itself.
    if (Instance() != nullptr && Instance() != this) {
        // A second copy comes with a reloaded first scene.
        GetWorld().Destroy(Object());
        // Leaving here keeps the handle on the first manager and never marks the duplicate's
        // object to survive loads.
        return;
    }
    instance = this;
    GetWorld().MarkSurvivesLoads(Object());
}

void ZorvikAudioManager::OnUpdate() {
    // Only the manager behind Instance() advances the music; a duplicate that still receives an
    // update does nothing.
    if (Instance() != this) return;
    if (AppHasBackgroundMusic()) ControlBackgroundMusic(GetWorld().Time().DeltaTime());
}

bool ZorvikAudioManager::SoundEnabled() const {
    if (ZorvikApp::Instance() != nullptr) return ZorvikApp::IsSoundOn();
    static bool warned = false;
    // The exchange returns the old flag and sets it in one step, so the first call logs and later
    // ones return false quietly. The flag is static, so one warning covers the whole process.
    if (!std::exchange(warned, true)) {
        engine::Log::Warning("ZorvikAudioManager: no application object; sounds stay silent");
    }
    return false;
}

bool ZorvikAudioManager::AppHasBackgroundMusic() {
    ZorvikApp* app = ZorvikApp::Instance();
    return app != nullptr && app->HasBackgroundMusic();
}

bool ZorvikAudioManager::AppHasAmbientSounds() {
    ZorvikApp* app = ZorvikApp::Instance();
    return app != nullptr && app->HasAmbientSounds();
}

// Each call adds one more AudioSource to the manager's own object. That object is marked to
// survive loads, so these channels outlive the scene that created them. Play-on-awake is switched
// off so that a source stays silent until a channel plays it.
AudioChannel ZorvikAudioManager::MakeChannel() {
    auto& source = Object().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    return AudioChannel(source);
}

void ZorvikAudioManager::InitializeAudio() {
    commonAudioChannels.clear();
    // A negative authored count becomes 0, because casting -1 to size_t would ask reserve for an
    // enormous size. With 0 channels every effect request is dropped.
    const int channels = std::max(numCommonAudioChannels, 0);
    commonAudioChannels.reserve(static_cast<size_t>(channels));
    for (int i = 0; i < channels; ++i) commonAudioChannels.push_back(MakeChannel());
    if (AppHasBackgroundMusic()) {
        backgroundMusicAudioChannel = MakeChannel();
        // Music repeats until another request or StopBackgroundMusic fades it out.
        backgroundMusicAudioChannel->Loop(true);
    }
    // An engaged but empty list means that the app has ambient sounds and none are collected yet;
    // a disengaged one turns FindAmbientSounds and PlayAmbientSound into no-ops.
    if (AppHasAmbientSounds()) ambientAudioChannels.emplace();
    musicState = BackgroundMusicState::NoMusic;
    fadeInFinalVolume = 0;
    deltaVolume = 0;
    nextClipInfo.reset();
}

// Reading, saving and deleting all build their keys through these three helpers, which keeps them
// in agreement: index 2 gives "SoundGallery/2/Id".
std::string ZorvikAudioManager::GetGalleryKeyForId(int index) {
    return std::string(PREFERENCE_KEY_GALLERY) + "/" + std::to_string(index) + "/" + PREFERENCE_KEY_SOUND_ID;
}

std::string ZorvikAudioManager::GetGalleryKeyForFriendlyName(int index) {
    return std::string(PREFERENCE_KEY_GALLERY) + "/" + std::to_string(index) + "/" + PREFERENCE_KEY_SOUND_FRIENDLYNAME;
}

std::string ZorvikAudioManager::GetGalleryKeyForFilename(int index) {
    return std::string(PREFERENCE_KEY_GALLERY) + "/" + std::to_string(index) + "/" + PREFERENCE_KEY_SOUND_FILENAME;
}

bool ZorvikAudioManager::ReadSoundFromExternalGallery(int index, std::string& id, std::string& friendlyName,
                                                      std::string& filename) const {
    const engine::PrefStore& prefs = GetWorld().Prefs();
    const std::string idKey = GetGalleryKeyForId(index);
    const std::string nameKey = GetGalleryKeyForFriendlyName(index);
    const std::string fileKey = GetGalleryKeyForFilename(index);
    // This tests for the keys, not their values: a field stored as an empty string counts as
    // present and does not end the gallery.
    if (!prefs.HasKey(idKey) || !prefs.HasKey(nameKey) || !prefs.HasKey(fileKey)) return false;
    id = prefs.GetString(idKey);
    friendlyName = prefs.GetString(nameKey);
    filename = prefs.GetString(fileKey);
    return true;
}

// Overwrites whatever the index held. Callers must keep the indices contiguous, since readers stop
// at the first gap.
void ZorvikAudioManager::SaveSoundToExternalGallery(int index, const std::string& id, const std::string& friendlyName,
                                                    const std::string& filename) {
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetString(GetGalleryKeyForId(index), id);
    prefs.SetString(GetGalleryKeyForFriendlyName(index), friendlyName);
    prefs.SetString(GetGalleryKeyForFilename(index), filename);
}

// Deleting an entry in the middle would hide all later ones from the readers, so this is used only
// on the tail of the gallery.
void ZorvikAudioManager::DeleteSoundFromExternalGallery(int index) {
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.DeleteKey(GetGalleryKeyForId(index));
    prefs.DeleteKey(GetGalleryKeyForFriendlyName(index));
    prefs.DeleteKey(GetGalleryKeyForFilename(index));
}

std::vector<ZorvikAudioManager::GalleryEntry> ZorvikAudioManager::ReadStoredGallery() const {
    std::vector<GalleryEntry> entries;
    GalleryEntry e;
    // The number of entries read so far is also the next index, so entries[i] always comes from
    // store index i.
    while (ReadSoundFromExternalGallery(static_cast<int>(entries.size()), e.id, e.friendlyName, e.filename)) {
        entries.push_back(e);
    }
    return entries;
}

int ZorvikAudioManager::GetExternalGalleryIndex(std::string_view soundId) const {
    std::string id, friendlyName, filename;
    for (int i = 0; ReadSoundFromExternalGallery(i, id, friendlyName, filename); ++i) {
        if (id == soundId) return i;
    }
    return -1;
}

void ZorvikAudioManager::RegisterSoundsFromExternalGallery() {
    for (const GalleryEntry& e : ReadStoredGallery()) {
        // Skipping does not renumber the store. With entries 0, 1 and 2 and an empty name in entry
        // 1, the catalogue gets two elements while the store keeps three, so catalogue positions
        // are not store indices.
        if (e.id.empty() || e.friendlyName.empty() || e.filename.empty()) continue;
        RegisterAudioElement(AudioElement::CreateExternalSound(e.id, e.friendlyName, e.filename));
    }
}

bool ZorvikAudioManager::IdTaken(std::string_view id) const {
    // Both places are searched because an entry skipped for an empty field is in the store but not
    // in the catalogue, and its id must still not be drawn again.
    return FindAudioElementById(id) != nullptr || GetExternalGalleryIndex(id) >= 0;
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::AddNewSoundToExternalGallery(const std::string& friendlyName,
                                                                                const std::string& filename,
                                                                                std::string id) {
    // An id given by the caller is used as it is, without the IdTaken test, so the caller answers
    // for its being unique.
    if (id.empty()) {
        static std::mt19937_64 random{std::random_device{}()};
        do {
            char text[33];
            // Each 64-bit draw prints as 16 zero-padded hex digits; two make 32, and the buffer's
            // 33rd character holds the terminator. The two draws may be evaluated in either order,
            // which makes no difference to random digits.
            std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                          static_cast<unsigned long long>(random()));
            id = text;
        } while (IdTaken(id));
    }
    // After every stored entry, those the catalogue skipped included, so none is overwritten.
    const int index = static_cast<int>(ReadStoredGallery().size());
    ElementPtr element = RegisterAudioElement(AudioElement::CreateExternalSound(id, friendlyName, filename));
    SaveSoundToExternalGallery(index, id, friendlyName, filename);
    // RemoveSoundFromExternalGallery does not lower this number, so it counts additions made, not
    // sounds present.
    if (ZorvikApp* app = ZorvikApp::Instance()) app->SetNumExternalAddedSounds(app->NumExternalAddedSounds() + 1);
    return element;
}

void ZorvikAudioManager::RemoveSoundFromExternalGallery(std::string_view soundId) {
    // Without a stored entry the catalogue stays untouched too, so the id of a sound that exists
    // only as a stock element removes nothing.
    if (GetExternalGalleryIndex(soundId) < 0) return;
    // The full snapshot also records the old entry count, which the trimming below needs.
    const std::vector<GalleryEntry> stored = ReadStoredGallery();
    int kept = 0;
    for (const GalleryEntry& e : stored) {
        if (e.id == soundId) continue;
        // Kept entries are written back from index 0. Removing "a" from a, b, a, c saves b at 0
        // and c at 1, leaving kept at 2.
        SaveSoundToExternalGallery(kept++, e.id, e.friendlyName, e.filename);
    }
    // The slots from kept to the old end still hold entries that were removed or already copied
    // lower; left in place, they would be read as part of the gallery. In the example above, 2 and
    // 3 are deleted.
    for (int i = kept; i < static_cast<int>(stored.size()); ++i) DeleteSoundFromExternalGallery(i);
    RemoveAudioElement(soundId);
}

std::vector<ZorvikAudioManager::ElementPtr> ZorvikAudioManager::GetExternalGallery() const {
    std::vector<ElementPtr> out;
    for (const ElementPtr& element : audioCollection) {
        if (element->IsLoadTypeDynamicExternal()) out.push_back(element);
    }
    return out;
}

// Counts catalogue elements, so stored entries skipped for an empty field are missing from it. It
// is not the next free store index; AddNewSoundToExternalGallery takes that from
// ReadStoredGallery.
int ZorvikAudioManager::GetNumberOfSoundsInExternalGallery() const {
    return static_cast<int>(GetExternalGallery().size());
}

void ZorvikAudioManager::LoadDynamicExternalSounds(const std::vector<ElementPtr>& sounds) {
    for (const ElementPtr& sound : sounds) {
        if (sound != nullptr) sound->LoadClipFromExternalFile(*this);
    }
}

bool ZorvikAudioManager::IsExternalGalleryAllowed() {
    // Tested first, so the override works even without an application object.
    if (externalGalleryAllowedForRun) return true;
    ZorvikApp* app = ZorvikApp::Instance();
    return app != nullptr && app->AllowExternalGallery();
}

// Returns null only when there are no channels at all. The pointer leads into commonAudioChannels
// and holds only until that vector changes.
AudioChannel* ZorvikAudioManager::GetAvailableCommonAudioChannel() {
    AudioChannel* oldest = nullptr;
    for (AudioChannel& channel : commonAudioChannels) {
        // A free channel wins at once, even after busy ones were considered, so a sound is cut off
        // only when every channel is playing.
        if (!channel.IsPlaying()) return &channel;
        if (oldest == nullptr || channel.IsOldest(*oldest)) oldest = &channel;
    }
    return oldest;
}

void ZorvikAudioManager::PlaySoundEffect(AudioElement& element, float volume) {
    if (!SoundEnabled()) return;
    const Clip clip = element.GetAudioClip();
    if (clip == nullptr) return;
    AudioChannel* channel = GetAvailableCommonAudioChannel();
    if (channel == nullptr) return;
    channel->Play(clip, element.Pitch(), volume, 0);
}

void ZorvikAudioManager::PlaySoundEffect(std::string_view id, float volume) {
    // An unknown id is ignored without a log entry. The shared pointer keeps the element alive for
    // the duration of the call.
    if (ElementPtr element = FindAudioElementById(id)) PlaySoundEffect(*element, volume);
}

void ZorvikAudioManager::PlayBackgroundMusic(AudioElement& element, float volume, float time) {
    if (!SoundEnabled()) return;
    Clip clip = element.GetAudioClip();
    if (clip == nullptr) return;
    // A newer request replaces one still waiting: asking for A and then B during a fade-out plays
    // only B. The piece already playing is not compared, so asking for it again fades it out and
    // starts it anew.
    nextClipInfo = AudioClipInfo{std::move(clip), element.Pitch(), volume, time};
}

void ZorvikAudioManager::PlayBackgroundMusic(std::string_view id, float volume, float time) {
    if (ElementPtr element = FindAudioElementById(id)) PlayBackgroundMusic(*element, volume, time);
}

// Makes at most one state change per call, so after a fade-out ends the next piece starts on the
// following update. For a target volume of 0.8 the rate is 0.8 / 0.5 = 1.6 per second; with frames
// of 0.1 s the volume moves 0.16 per frame and arrives after about five.
void ZorvikAudioManager::ControlBackgroundMusic(float deltaTime) {
    if (!backgroundMusicAudioChannel) return;
    AudioChannel& channel = *backgroundMusicAudioChannel;
    switch (musicState) {
        case BackgroundMusicState::NoMusic:
            if (nextClipInfo) StartNextBackgroundMusic();
            break;
        case BackgroundMusicState::FadeIn:
            if (nextClipInfo) {
                // The request stays in nextClipInfo through the whole fade-out and is picked up in
                // NoMusic.
                StartFadeOut();
            } else {
                // Not clamped to the target: the last step may overshoot by one frame's change.
                channel.SetVolume(channel.Volume() + deltaVolume * deltaTime);
                // The comparison accepts an overshoot, and a target of 0, whose rate is also 0,
                // leaves FadeIn on the first update.
                if (channel.Volume() >= fadeInFinalVolume) musicState = BackgroundMusicState::Normal;
            }
            break;
        case BackgroundMusicState::Normal:
            if (nextClipInfo) StartFadeOut();
            break;
        case BackgroundMusicState::FadeOut:
            // A faded-out piece keeps running, silent, until the next one replaces it.
            channel.SetVolume(channel.Volume() - deltaVolume * deltaTime);
            if (channel.Volume() <= 0) musicState = BackgroundMusicState::NoMusic;
            break;
    }
}

// Needs a waiting request and a music channel; ControlBackgroundMusic has checked both before
// calling.
void ZorvikAudioManager::StartNextBackgroundMusic() {
    AudioClipInfo next = std::move(*nextClipInfo);
    // Moving out of an optional's value leaves the optional engaged. Without this reset the next
    // update would see a waiting request and fade out the piece just started.
    nextClipInfo.reset();
    backgroundMusicAudioChannel->Play(next.Clip, next.Pitch, 0, next.Time);
    fadeInFinalVolume = next.Volume;
    deltaVolume = next.Volume / FADE_SECONDS;
    musicState = BackgroundMusicState::FadeIn;
}

// The rate comes from the current volume, so a fade-out begun halfway through a fade-in still
// takes the full half second: from 0.4 it falls at 0.8 per second.
void ZorvikAudioManager::StartFadeOut() {
    deltaVolume = backgroundMusicAudioChannel->Volume() / FADE_SECONDS;
    musicState = BackgroundMusicState::FadeOut;
}

float ZorvikAudioManager::StopBackgroundMusic() {
    nextClipInfo.reset();
    // From FadeIn the fade-out runs at the fade-in's rate; from Normal that is the same half second.
    if (musicState != BackgroundMusicState::NoMusic) musicState = BackgroundMusicState::FadeOut;
    // The position is read as the fade begins, not when it ends. It is in the same unit as the
    // time argument of PlayBackgroundMusic, so a caller can use it to resume a piece.
    return backgroundMusicAudioChannel ? backgroundMusicAudioChannel->GetCurrentTime() : 0;
}

void ZorvikAudioManager::StopAllSounds() {
    // Music only begins its fade here and needs further updates to fall silent, while the effects
    // below stop at once.
    if (AppHasBackgroundMusic()) StopBackgroundMusic();
    for (AudioChannel& channel : commonAudioChannels) {
        if (channel.IsPlaying()) channel.Stop();
    }
}

void ZorvikAudioManager::OnSceneStarted() { FindAmbientSounds(); }

void ZorvikAudioManager::FindAmbientSounds() {
    if (!ambientAudioChannels) return;
    // The old entries wrap sources collected for the previous scene, so they go before the new
    // scene's are gathered.
    ambientAudioChannels->clear();
    for (AmbientSound* ambient : GetWorld().FindAll<AmbientSound>()) {
        engine::AudioSource* source = ambient->GetAudioSource();
        if (source == nullptr) {
            engine::Log::Error("AmbientSound \"" + ambient->Id() + "\" on " + ambient->Object().Path() +
                               ": audioSource is null");
            continue;
        }
        if (source->PlayOnAwake()) {
            // The manager decides when it plays; one that already started on its own stops.
            source->SetPlayOnAwake(false);
            source->Stop();
        }
        AudioChannel channel(*source);
        channel.Loop(ambient->Loop());
        ambientAudioChannels->emplace_back(ambient->Id(), channel);
        // Played through the stored copy, not the local one, so that whatever the channel keeps
        // about its playback belongs to the entry PlayAmbientSound will use. A sound that does not
        // loop waits for that call.
        if (ambient->Loop()) PlayAmbient(ambientAudioChannels->back().second);
    }
}

void ZorvikAudioManager::PlayAmbient(AudioChannel& channel) {
    // A looping sound refused here is not remembered; it gets another chance at PlayAmbientSound
    // or the next scene start.
    if (SoundEnabled()) channel.Play();
}

void ZorvikAudioManager::PlayAmbientSound(std::string_view id) {
    if (!ambientAudioChannels) return;
    for (auto& [ambientId, channel] : *ambientAudioChannels) {
        if (ambientId == id) {
            PlayAmbient(channel);
            return;
        }
    }
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::FindAudioElementById(std::string_view id) const {
    for (const ElementPtr& element : audioCollection) {
        if (element->Id() == id) return element;
    }
    return nullptr;
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::RegisterAudioElement(ElementPtr element) {
    audioCollection.push_back(element);
    return element;
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::RegisterStockStaticSoundEffect(std::string id,
                                                                                  std::string friendlyName, Clip clip,
                                                                                  float pitch) {
    return RegisterAudioElement(
        AudioElement::CreateStockStaticSound(std::move(id), std::move(friendlyName), std::move(clip), pitch));
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::RegisterStockStaticSoundEffect(std::string id, Clip clip,
                                                                                  float pitch) {
    // Copied in a statement of its own because function arguments have no fixed evaluation order;
    // inside the call, id could be moved from before it was copied.
    std::string friendlyName = id;
    return RegisterStockStaticSoundEffect(std::move(id), std::move(friendlyName), std::move(clip), pitch);
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::RegisterStockDynamicSoundEffect(std::string id,
                                                                                   std::string friendlyName,
                                                                                   std::string filename, float pitch) {
    return RegisterAudioElement(
        AudioElement::CreateStockDynamicSound(std::move(id), std::move(friendlyName), std::move(filename), pitch));
}

ZorvikAudioManager::ElementPtr ZorvikAudioManager::RegisterBackgroundMusic(std::string id, Clip clip, float pitch) {
    return RegisterAudioElement(AudioElement::CreateStockStaticBackgroundMusic(std::move(id), std::move(clip), pitch));
}

void ZorvikAudioManager::RemoveAudioElement(std::string_view id) {
    std::vector<ElementPtr> kept;
    for (ElementPtr& element : audioCollection) {
        // Matching elements stay in the old vector until the assignment below, so even an id that
        // views into one of them remains readable throughout the loop.
        if (element->Id() != id) kept.push_back(std::move(element));
    }
    audioCollection = std::move(kept);
}

void ZorvikAudioManager::UnloadDynamicSounds(bool dynamicResources, bool dynamicExternal) {
    std::vector<const engine::AudioClip*> released;
    for (const ElementPtr& element : audioCollection) {
        const bool chosen = (dynamicResources && element->IsLoadTypeDynamicResources()) ||
                            (dynamicExternal && element->IsLoadTypeDynamicExternal());
        if (!chosen) continue;
        // Noted before the element lets its clip go. The raw pointers are only compared, never
        // dereferenced, and leaving null out keeps a source without a clip from matching.
        if (element->GetClip() != nullptr) released.push_back(element->GetClip().get());
        element->UnloadAudioClip();
    }
    for (AudioChannel& channel : commonAudioChannels) {
        // Every playing effect stops, even one whose clip is not being released. The music channel
        // is not touched.
        if (channel.IsPlaying()) channel.Stop();
        // A stopped source still holds its last clip, which would keep the samples alive.
        engine::AudioSource* source = channel.Source();
        if (source != nullptr && std::find(released.begin(), released.end(), source->Clip().get()) != released.end()) {
            source->SetClip(nullptr);
        }
    }
    // Comes last because a clip can count as unused only after the elements and sources above have
    // dropped it.
    if (auto* system = GetWorld().FindSystem<engine::AudioSystem>()) system->Clips().ReleaseUnused();
}
