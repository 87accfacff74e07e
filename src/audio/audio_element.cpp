/*
 * Builds the catalogue's sounds and decides when each holds its clip. The factories fix an
 * element's audio type and load type: static elements receive their clip at once, the dynamic ones
 * start without. Resource clips are loaded directly inside GetAudioClip, while external files are
 * loaded by a routine that a caller's component runs. Both ways store into the same clip and
 * loadFailed, and a failed attempt blocks further ones until UnloadAudioClip clears the flag.
 */
#include "audio/audio_element.h"

#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

AudioElement::AudioElement(std::string id, std::string friendlyName, std::string filename, Clip clip, float pitch,
                           eAudioType type, eLoadType loadType)
    : id(std::move(id)), friendlyName(std::move(friendlyName)), filename(std::move(filename)), clip(std::move(clip)),
      pitch(pitch), type(type), loadType(loadType) {}

// The constructor is protected, so make_shared cannot reach it.
std::shared_ptr<AudioElement> AudioElement::CreateStockStaticSound(std::string id, std::string friendlyName, Clip clip,
                                                                   float pitch) {
    return std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), "", std::move(clip),
                                                          pitch, eAudioType::SoundEffect, eLoadType::Static));
}

std::shared_ptr<AudioElement> AudioElement::CreateStockDynamicSound(std::string id, std::string friendlyName,
                                                                    std::string filename, float pitch) {
    return std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), std::move(filename),
                                                          nullptr, pitch, eAudioType::SoundEffect,
                                                          eLoadType::DynamicResources));
}

std::shared_ptr<AudioElement> AudioElement::CreateExternalSound(std::string id, std::string friendlyName,
                                                                std::string filename) {
    // External sounds take no pitch from the caller; they are made with pitch 1.
    return std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), std::move(filename),
                                                          nullptr, 1, eAudioType::SoundEffect,
                                                          eLoadType::DynamicExternal));
}

std::shared_ptr<AudioElement> AudioElement::CreateStockStaticBackgroundMusic(std::string id, Clip clip, float pitch) {
    // Copied before the call below moves id away. Music is therefore shown under its id.
    std::string friendlyName = id;
    return std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), "", std::move(clip),
                                                          pitch, eAudioType::BackgroundMusic, eLoadType::Static));
}

AudioElement::Clip AudioElement::GetAudioClip() {
    if (clip != nullptr) return clip;
    // An external sound gets nullptr here until its routine has stored a clip; this call does not
    // start that load.
    if (loadType != eLoadType::DynamicResources || loadFailed) return nullptr;
    const std::string path = GetSoundPath();
    if (path.empty()) return nullptr;
    engine::World* world = engine::World::CurrentOrNull();
    engine::AudioSystem* system = world != nullptr ? world->FindSystem<engine::AudioSystem>() : nullptr;
    // Without a sound output nothing could play it; try again once there is one.
    if (system == nullptr) return nullptr;
    clip = system->Clips().LoadAsset(*world, path);  // logs what went wrong
    // Set only after a real attempt. The returns above for an empty path or a lacking sound system
    // leave it false, so those cases are tried again on the next call.
    loadFailed = clip == nullptr;
    return clip;
}

void AudioElement::UnloadAudioClip() {
    // A static sound is made with an empty filename, so a dropped clip could not be loaded again.
    if (loadType == eLoadType::Static) return;
    // The clip cache lets the samples go once no source holds them either.
    clip.reset();
    loadFailed = false;
}

void AudioElement::LoadClipFromExternalFile(engine::Component& component) {
    if (!IsLoadTypeDynamicExternal() || clip != nullptr || loading || loadFailed) return;
    // Set before the routine starts, so a second request during the waiting frame returns at the
    // check above.
    loading = true;
    // weak_from_this needs an element owned by a shared_ptr, which the factories ensure. The weak
    // pointer lets the element go while the routine waits.
    component.StartRoutine(CoLoadClipFromExternalFile(weak_from_this(), filename));
}

// Both parameters are taken by value, because the coroutine goes on after the caller has returned
// and may outlive the element whose filename it was given.
engine::Routine AudioElement::CoLoadClipFromExternalFile(std::weak_ptr<AudioElement> element, std::string path) {
    // Also when the routine is stopped early, or its component goes.
    struct Finish {
        std::weak_ptr<AudioElement> element;
        ~Finish() {
            if (auto e = element.lock()) e->loading = false;
        }
    } finish{element};
    // A frame later, so whatever asked (a chooser opening) is shown first.
    co_await engine::NextFrame{};
    std::shared_ptr<AudioElement> self = element.lock();
    // Looked at again after the wait: in that frame the element may have gone or got a clip.
    if (self == nullptr || self->clip != nullptr) co_return;
    engine::World* world = engine::World::CurrentOrNull();
    engine::AudioSystem* system = world != nullptr ? world->FindSystem<engine::AudioSystem>() : nullptr;
    if (system == nullptr) co_return;             // nothing could play it; tried again at the next request
    self->clip = system->Clips().LoadFile(path);  // logs what went wrong, naming the file
    self->loadFailed = self->clip == nullptr;
}
