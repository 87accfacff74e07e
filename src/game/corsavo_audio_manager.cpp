/*
 * Binds the game's clips to fixed sound names and plays them by those names. InitializeAudio loads
 * and registers the clips with the base manager; the static play functions then look up the
 * current manager at each call and do nothing when there is none, so game code can call them
 * without holding a manager. OnSoundOnOff passes the setting to the application and then starts
 * the music or stops all sounds.
 */
#include "game/corsavo_audio_manager.h"

#include <string>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/zorvik_app.h"

void CorsavoAudioManager::Describe(engine::TypeBuilder<CorsavoAudioManager>& type) {
    // This function hides the base's static one of the same name, so the base's fields have to be
    // added by an explicit call.
    ZorvikAudioManager::Describe(type);
    type.Field("clipBoatFlip", &CorsavoAudioManager::clipBoatFlip)
        .Field("clipWin", &CorsavoAudioManager::clipWin)
        .Field("clipDeath", &CorsavoAudioManager::clipDeath)
        .Field("clipGameOver", &CorsavoAudioManager::clipGameOver)
        .Field("clipShot", &CorsavoAudioManager::clipShot)
        .Field("backgroundIntroWaves", &CorsavoAudioManager::backgroundIntroWaves)
        .Method("PlayBoatFlip", &CorsavoAudioManager::PlayBoatFlip)
        .Method("PlayWin", &CorsavoAudioManager::PlayWin)
        .Method("PlayDeath", &CorsavoAudioManager::PlayDeath)
        .Method("PlayGameOver", &CorsavoAudioManager::PlayGameOver)
        .Method("PlayShot", &CorsavoAudioManager::PlayShot)
        .Method("PlayBackgroundIntroWaves", &CorsavoAudioManager::PlayBackgroundIntroWaves);
}

CorsavoAudioManager* CorsavoAudioManager::Instance() {
    // The cast gives nullptr both when there is no manager and when the current one is of another
    // type; callers test for that one value.
    return dynamic_cast<CorsavoAudioManager*>(ZorvikAudioManager::Instance());
}

// Null stands for an unset asset, a world without an audio system or a failed load. The field name
// serves only the error message for the unset case.
CorsavoAudioManager::Clip CorsavoAudioManager::LoadClip(const engine::AssetRef& asset, std::string_view field) {
    if (!asset.IsSet()) {
        engine::Log::Error("CorsavoAudioManager: " + std::string(field) + " is null");
        return nullptr;
    }
    auto* system = GetWorld().FindSystem<engine::AudioSystem>();
    if (system == nullptr) return nullptr;                     // a world without sound output
    return system->Clips().LoadAsset(GetWorld(), asset.path);  // logs a file it cannot load
}

void CorsavoAudioManager::InitializeAudio() {
    ZorvikAudioManager::InitializeAudio();
    // The names used here must be the ones the play functions pass, as nothing else links a clip
    // to its call. A clip that could not be loaded is passed on as null, not skipped, so one
    // missing sound does not keep the rest from being registered.
    RegisterStockStaticSoundEffect(std::string(SOUND_NAME_BOAT_FLIP), LoadClip(clipBoatFlip, "clipBoatFlip"));
    RegisterStockStaticSoundEffect(std::string(SOUND_NAME_WIN), LoadClip(clipWin, "clipWin"));
    RegisterStockStaticSoundEffect(std::string(SOUND_NAME_DEATH), LoadClip(clipDeath, "clipDeath"));
    RegisterStockStaticSoundEffect(std::string(SOUND_NAME_GAME_OVER), LoadClip(clipGameOver, "clipGameOver"));
    // The shot is the one effect here registered with an explicit pitch.
    RegisterStockStaticSoundEffect(std::string(SOUND_NAME_SHOT), LoadClip(clipShot, "clipShot"), SHOT_PITCH);
    RegisterBackgroundMusic(std::string(BKG_MUSIC_NAME_INTRO), LoadClip(backgroundIntroWaves, "backgroundIntroWaves"));
}

void CorsavoAudioManager::Play(std::string_view id, float volume) {
    // A request without a manager is dropped silently, so a cannon can fire in a world that has no
    // sound.
    if (CorsavoAudioManager* manager = Instance()) manager->PlaySoundEffect(id, volume);
}

void CorsavoAudioManager::PlayBoatFlip() { Play(SOUND_NAME_BOAT_FLIP, BOAT_FLIP_VOLUME); }
void CorsavoAudioManager::PlayWin() { Play(SOUND_NAME_WIN, 1); }
void CorsavoAudioManager::PlayDeath() { Play(SOUND_NAME_DEATH, 1); }
void CorsavoAudioManager::PlayGameOver() { Play(SOUND_NAME_GAME_OVER, 1); }
void CorsavoAudioManager::PlayShot() { Play(SOUND_NAME_SHOT, 1); }

void CorsavoAudioManager::PlayBackgroundIntroWaves() {
    if (CorsavoAudioManager* manager = Instance())
        manager->PlayBackgroundMusic(BKG_MUSIC_NAME_INTRO, INTRO_WAVES_VOLUME, 0);
}

// The two directions are not symmetrical: off stops every sound, while on starts only the intro
// waves and does not bring back effects that were cut short.
void CorsavoAudioManager::OnSoundOnOff(bool on) {
    // The application is told before playback changes, and also when there is no audio manager, so
    // the setting does not depend on one.
    if (ZorvikApp* app = ZorvikApp::Instance()) app->SetSoundEnabled(on);
    if (on) {
        PlayBackgroundIntroWaves();
    } else if (CorsavoAudioManager* manager = Instance()) {
        manager->StopAllSounds();
    }
}
