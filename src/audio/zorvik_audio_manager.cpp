#include "audio/zorvik_audio_manager.h"

#include <algorithm>
#include <utility>

#include "audio/ambient_sound.h"
#include "engine/audio_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "shell/zorvik_app.h"

void ZorvikAudioManager::OnCreate() {
    if (Instance() != nullptr && Instance() != this) {
        // A second copy comes with a reloaded first scene.
        GetWorld().Destroy(Object());
        return;
    }
    instance = this;
    GetWorld().MarkSurvivesLoads(Object());
}

void ZorvikAudioManager::OnUpdate() {
    if (Instance() != this) return;
    if (AppHasBackgroundMusic()) ControlBackgroundMusic(GetWorld().Time().DeltaTime());
}

bool ZorvikAudioManager::SoundEnabled() const {
    if (ZorvikApp::Instance() != nullptr) return ZorvikApp::IsSoundOn();
    static bool warned = false;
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

AudioChannel ZorvikAudioManager::MakeChannel() {
    auto& source = Object().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    return AudioChannel(source);
}

void ZorvikAudioManager::InitializeAudio() {
    commonAudioChannels.clear();
    const int channels = std::max(numCommonAudioChannels, 0);
    commonAudioChannels.reserve(static_cast<size_t>(channels));
    for (int i = 0; i < channels; ++i) commonAudioChannels.push_back(MakeChannel());
    if (AppHasBackgroundMusic()) {
        backgroundMusicAudioChannel = MakeChannel();
        backgroundMusicAudioChannel->Loop(true);
    }
    if (AppHasAmbientSounds()) ambientAudioChannels.emplace();
    musicState = BackgroundMusicState::NoMusic;
    fadeInFinalVolume = 0;
    deltaVolume = 0;
    nextClipInfo.reset();
}

void ZorvikAudioManager::RegisterSoundsFromExternalGallery() {
    // This build has no gallery of the player's own sounds, so there is nothing to add.
}

AudioChannel* ZorvikAudioManager::GetAvailableCommonAudioChannel() {
    AudioChannel* oldest = nullptr;
    for (AudioChannel& channel : commonAudioChannels) {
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
    if (ElementPtr element = FindAudioElementById(id)) PlaySoundEffect(*element, volume);
}

void ZorvikAudioManager::PlayBackgroundMusic(AudioElement& element, float volume, float time) {
    if (!SoundEnabled()) return;
    Clip clip = element.GetAudioClip();
    if (clip == nullptr) return;
    nextClipInfo = AudioClipInfo{std::move(clip), element.Pitch(), volume, time};
}

void ZorvikAudioManager::PlayBackgroundMusic(std::string_view id, float volume, float time) {
    if (ElementPtr element = FindAudioElementById(id)) PlayBackgroundMusic(*element, volume, time);
}

void ZorvikAudioManager::ControlBackgroundMusic(float deltaTime) {
    if (!backgroundMusicAudioChannel) return;
    AudioChannel& channel = *backgroundMusicAudioChannel;
    switch (musicState) {
        case BackgroundMusicState::NoMusic:
            if (nextClipInfo) StartNextBackgroundMusic();
            break;
        case BackgroundMusicState::FadeIn:
            if (nextClipInfo) {
                StartFadeOut();
            } else {
                // Not clamped to the target: the last step may overshoot by one frame's change.
                channel.SetVolume(channel.Volume() + deltaVolume * deltaTime);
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

void ZorvikAudioManager::StartNextBackgroundMusic() {
    AudioClipInfo next = std::move(*nextClipInfo);
    nextClipInfo.reset();
    backgroundMusicAudioChannel->Play(next.Clip, next.Pitch, 0, next.Time);
    fadeInFinalVolume = next.Volume;
    deltaVolume = next.Volume / FADE_SECONDS;
    musicState = BackgroundMusicState::FadeIn;
}

void ZorvikAudioManager::StartFadeOut() {
    deltaVolume = backgroundMusicAudioChannel->Volume() / FADE_SECONDS;
    musicState = BackgroundMusicState::FadeOut;
}

float ZorvikAudioManager::StopBackgroundMusic() {
    nextClipInfo.reset();
    // From FadeIn the fade-out runs at the fade-in's rate; from Normal that is the same half second.
    if (musicState != BackgroundMusicState::NoMusic) musicState = BackgroundMusicState::FadeOut;
    return backgroundMusicAudioChannel ? backgroundMusicAudioChannel->GetCurrentTime() : 0;
}

void ZorvikAudioManager::StopAllSounds() {
    if (AppHasBackgroundMusic()) StopBackgroundMusic();
    for (AudioChannel& channel : commonAudioChannels) {
        if (channel.IsPlaying()) channel.Stop();
    }
}

void ZorvikAudioManager::OnSceneStarted() { FindAmbientSounds(); }

void ZorvikAudioManager::FindAmbientSounds() {
    if (!ambientAudioChannels) return;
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
        if (ambient->Loop()) PlayAmbient(ambientAudioChannels->back().second);
    }
}

void ZorvikAudioManager::PlayAmbient(AudioChannel& channel) {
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
        if (element->GetClip() != nullptr) released.push_back(element->GetClip().get());
        element->UnloadAudioClip();
    }
    for (AudioChannel& channel : commonAudioChannels) {
        if (channel.IsPlaying()) channel.Stop();
        // A stopped source still holds its last clip, which would keep the samples alive.
        engine::AudioSource* source = channel.Source();
        if (source != nullptr && std::find(released.begin(), released.end(), source->Clip().get()) != released.end()) {
            source->SetClip(nullptr);
        }
    }
    if (auto* system = GetWorld().FindSystem<engine::AudioSystem>()) system->Clips().ReleaseUnused();
}
