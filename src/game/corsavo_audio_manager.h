// The game's audio manager: registers the game's five effects and its music,
// and offers static play operations so any game code can play them without
// holding a reference. Lives on an object of the first scene, next to the
// application object.
#pragma once

#include <string_view>

#include "audio/zorvik_audio_manager.h"
#include "engine/core/asset_refs.h"

class CorsavoAudioManager : public ZorvikAudioManager {
public:
    static constexpr std::string_view SOUND_NAME_BOAT_FLIP = "BoatFlip";
    static constexpr std::string_view SOUND_NAME_WIN = "Win";
    static constexpr std::string_view SOUND_NAME_DEATH = "Death";
    static constexpr std::string_view SOUND_NAME_GAME_OVER = "GameOver";
    static constexpr std::string_view SOUND_NAME_SHOT = "Shot";
    static constexpr std::string_view BKG_MUSIC_NAME_INTRO = "IntroWaves";

    static constexpr float BOAT_FLIP_VOLUME = 0.7f;
    static constexpr float SHOT_PITCH = 1.2f;
    static constexpr float INTRO_WAVES_VOLUME = 0.3f;

    /// The manager when it is the game's, otherwise nullptr.
    static CorsavoAudioManager* Instance();

    /// The base's channels, then the game's sounds in their fixed order.
    void InitializeAudio() override;

    // Callable from anywhere; without a game manager they do nothing.
    static void PlayBoatFlip();
    static void PlayWin();
    static void PlayDeath();
    static void PlayGameOver();
    static void PlayShot();
    static void PlayBackgroundIntroWaves();
    /// The sound switch: stores the setting, then starts the music or stops every sound.
    static void OnSoundOnOff(bool on);

    static void Describe(engine::TypeBuilder<CorsavoAudioManager>& type);

private:
    static void Play(std::string_view id, float volume);
    /// The authored clip, or nullptr with an error naming the field when it is not set or cannot be loaded.
    Clip LoadClip(const engine::AssetRef& asset, std::string_view field);

    engine::AssetRef clipBoatFlip;
    engine::AssetRef clipWin;
    engine::AssetRef clipDeath;
    engine::AssetRef clipGameOver;
    engine::AssetRef clipShot;
    engine::AssetRef backgroundIntroWaves;
};
