// The game's sound set: what the first scene's manager registers, in which
// order and how, the volumes of the static play operations, and the sound
// switch, played against the headless audio trace.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "game/corsavo_audio_manager.h"
#include "game/game_components.h"
#include "shell/shell_test_support.h"

namespace {

using State = ZorvikAudioManager::BackgroundMusicState;

nlohmann::json ManagerObject(nlohmann::json fields) {
    nlohmann::json manager = {{"type", "CorsavoAudioManager"}, {"numCommonAudioChannels", 8}};
    manager.update(fields);
    return ObjectJson("AudioManager", {manager});
}

// The complete set of clips. Tests that need a gap or a bad path copy it and change the copy.
const nlohmann::json ALL_CLIPS = {{"clipBoatFlip", {{"asset", "sounds/boat_flip.ogg"}}},
                                  {"clipWin", {{"asset", "sounds/win.ogg"}}},
                                  {"clipDeath", {{"asset", "sounds/death.ogg"}}},
                                  {"clipGameOver", {{"asset", "sounds/game_over.ogg"}}},
                                  {"clipShot", {{"asset", "sounds/shot.ogg"}}},
                                  {"backgroundIntroWaves", {{"asset", "sounds/intro_waves.ogg"}}}};

class GameSounds : public testing::Test {
protected:
    GameSounds() {
        ::RegisterAudioComponents(shell.world.Registry());
        ::RegisterGameComponents(shell.world.Registry());
        InstallAudioHandOver();
        // The audio system is declared before the shell and so outlives the world that uses it; no
        // removal is needed in a destructor.
        shell.world.AddSystem(audio);
    }
    void Start(nlohmann::json clips = ALL_CLIPS) {
        shell.Load("Start", {{"objects",
                              {ObjectJson("App", {{{"type", "ShellTestApp"}, {"hasBackgroundMusic", true}}}),
                               ManagerObject(std::move(clips))}}});
        shell.Frames(1);
        manager = CorsavoAudioManager::Instance();
        // A fatal assertion in a helper leaves the helper but not the test that called it.
        ASSERT_NE(manager, nullptr);
    }
    void Run(double seconds) {
        // Rounding keeps a product such as 0.6 times 60 at 36 frames even if floating point puts
        // it slightly below.
        for (long i = 0; i < std::lround(seconds * 60); ++i) shell.world.Step(1.0 / 60);
    }
    long Frame() { return shell.world.Time().FrameCount(); }
    // Needs at least one event in the trace, since back() on an empty one is undefined.
    const engine::AudioEvent& Last() const { return audio.Trace().back(); }

    engine::AudioSystem audio{engine::AudioSystem::Backend::Headless};
    ShellWorld shell;
    // Null until Start has run; the object itself belongs to the world.
    CorsavoAudioManager* manager = nullptr;
};

TEST_F(GameSounds, RegistersTheFiveEffectsThenTheMusicAsStaticSoundsWithTheirClips) {
    Start();
    struct Expected {
        const char* id;
        const char* clip;
        float pitch;
        AudioElement::eAudioType type;
    };
    const Expected expected[] = {
        {"BoatFlip", "sounds/boat_flip.ogg", 1.0f, AudioElement::eAudioType::SoundEffect},
        {"Win", "sounds/win.ogg", 1.0f, AudioElement::eAudioType::SoundEffect},
        {"Death", "sounds/death.ogg", 1.0f, AudioElement::eAudioType::SoundEffect},
        {"GameOver", "sounds/game_over.ogg", 1.0f, AudioElement::eAudioType::SoundEffect},
        {"Shot", "sounds/shot.ogg", 1.2f, AudioElement::eAudioType::SoundEffect},
        {"IntroWaves", "sounds/intro_waves.ogg", 1.0f, AudioElement::eAudioType::BackgroundMusic},
    };
    // The 8 comes from ManagerObject. The music has a channel of its own, which is not counted
    // here.
    ASSERT_EQ(manager->CommonAudioChannels().size(), 8u);
    ASSERT_TRUE(manager->BackgroundMusicAudioChannel().has_value());
    for (size_t i = 0; i < std::size(expected); ++i) {
        auto element = manager->FindAudioElementById(expected[i].id);
        ASSERT_NE(element, nullptr) << expected[i].id;
        EXPECT_EQ(element->FriendlyName(), expected[i].id);
        EXPECT_TRUE(element->IsLoadTypeStatic());
        EXPECT_EQ(element->Type(), expected[i].type) << expected[i].id;
        EXPECT_FLOAT_EQ(element->Pitch(), expected[i].pitch) << expected[i].id;
        ASSERT_NE(element->GetClip(), nullptr) << expected[i].id;
        EXPECT_EQ(element->GetClip()->Name(), expected[i].clip);
    }
}

// Each effect must appear in the trace as soon as it is called, without a frame in between. The
// boat flip is quieter at 0.7, and the shot is pitched up to 1.2.
TEST_F(GameSounds, StaticPlayOperationsUseTheTableVolumesAndPitches) {
    Start();
    struct Case {
        void (*play)();
        const char* clip;
        float volume;
        float pitch;
    };
    const Case cases[] = {
        {&CorsavoAudioManager::PlayBoatFlip, "sounds/boat_flip.ogg", 0.7f, 1.0f},
        {&CorsavoAudioManager::PlayWin, "sounds/win.ogg", 1.0f, 1.0f},
        {&CorsavoAudioManager::PlayDeath, "sounds/death.ogg", 1.0f, 1.0f},
        {&CorsavoAudioManager::PlayGameOver, "sounds/game_over.ogg", 1.0f, 1.0f},
        {&CorsavoAudioManager::PlayShot, "sounds/shot.ogg", 1.0f, 1.2f},
    };
    for (const Case& c : cases) {
        c.play();
        EXPECT_EQ(Last().kind, engine::AudioEvent::Kind::Play) << c.clip;
        EXPECT_EQ(Last().clip, c.clip);
        EXPECT_FLOAT_EQ(Last().volume, c.volume) << c.clip;
        EXPECT_FLOAT_EQ(Last().pitch, c.pitch) << c.clip;
    }
    CorsavoAudioManager::PlayBackgroundIntroWaves();
    // Unlike the effects, the music is given a frame before its play is looked for in the trace.
    shell.Frames(1);
    EXPECT_EQ(audio.CountPlays("sounds/intro_waves.ogg", Frame()), 1);
    // 0.6 s are 36 frames, enough for the fade-in to end and the state to become Normal.
    Run(0.6);
    EXPECT_EQ(manager->MusicState(), State::Normal);
    // The tolerance is one thirtieth of the target volume, about 0.01, the size of one step in a
    // fade of 30 frames.
    EXPECT_NEAR(manager->BackgroundMusicAudioChannel()->Volume(), 0.3f, 0.3f / 30 + 1e-5);
}

// The three calls share a frame, and none may cut off or swallow another: three plays in the trace
// and three still sounding.
TEST_F(GameSounds, ATripleVolleyTakesThreeChannelsInOneFrame) {
    Start();
    for (int i = 0; i < 3; ++i) CorsavoAudioManager::PlayShot();
    EXPECT_EQ(audio.CountPlays("sounds/shot.ogg", Frame()), 3);
    EXPECT_EQ(audio.PlayingCount(), 3u);
}

TEST_F(GameSounds, SwitchingSoundOffStopsEverythingAndOnStartsTheMusicAgain) {
    Start();
    CorsavoAudioManager::PlayBackgroundIntroWaves();
    // Lets the music get past its fade-in before the switch is used.
    Run(1);
    CorsavoAudioManager::PlayDeath();
    CorsavoAudioManager::PlayShot();

    // Three sounds are playing here: the music, the death sound and the shot. The two effects must
    // go at once, which leaves a count of 1.
    CorsavoAudioManager::OnSoundOnOff(false);
    EXPECT_EQ(shell.world.Prefs().GetString("settings/sound"), "no");
    EXPECT_FALSE(ZorvikApp::Instance()->SoundEnabled());
    EXPECT_EQ(audio.PlayingCount(), 1u) << "the effects stop at once; the music fades";
    EXPECT_EQ(manager->MusicState(), State::FadeOut);
    // With the sound off a new effect is not started, so the count stays at the fading music.
    CorsavoAudioManager::PlayWin();
    EXPECT_EQ(audio.PlayingCount(), 1u);
    Run(0.6);
    EXPECT_EQ(manager->MusicState(), State::NoMusic);

    // The game does not ask for the music again; the switch itself has to bring it back.
    CorsavoAudioManager::OnSoundOnOff(true);
    EXPECT_EQ(shell.world.Prefs().GetString("settings/sound"), "yes");
    shell.Frames(1);
    EXPECT_EQ(audio.CountPlays("sounds/intro_waves.ogg", Frame()), 1) << "from the start, fading in";
    // Time 0 means the clip starts at its beginning and does not continue where it was faded out.
    EXPECT_EQ(Last().time, 0);
    EXPECT_EQ(manager->MusicState(), State::FadeIn);
}

TEST_F(GameSounds, AClipNotAuthoredIsNamedAndOnlyItsSoundStaysSilent) {
    nlohmann::json clips = ALL_CLIPS;
    clips.erase("clipWin");
    // Must exist before Start, because the message is expected while the manager starts up.
    engine::LogCapture log;
    Start(clips);
    std::vector<std::string> errors;
    for (const auto& e : log.Entries()) {
        // Keeps errors alone, so other log lines cannot disturb the exact comparison below.
        if (e.level == engine::Log::Level::Error) errors.push_back(e.message);
    }
    EXPECT_EQ(errors, std::vector<std::string>{"CorsavoAudioManager: clipWin is null"});
    CorsavoAudioManager::PlayWin();
    CorsavoAudioManager::PlayDeath();
    // The missing clip adds nothing and the death sound still plays, hence one sound.
    EXPECT_EQ(audio.PlayingCount(), 1u);
}

TEST_F(GameSounds, AClipFileThatDoesNotExistFailsTheLoadNamingTheField) {
    nlohmann::json clips = ALL_CLIPS;
    clips["clipShot"] = {{"asset", "sounds/missing_shot.ogg"}};
    // Calls the world directly instead of using Start, because here the load error is the wanted
    // result and no manager will exist.
    auto error = shell.world.LoadSceneFromJson("Start", {{"objects", {ManagerObject(clips)}}}, "scenes/Start.json");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error,
              "scenes/Start.json: /objects/0/components/0/clipShot/asset: no asset file \"sounds/missing_shot.ogg\"");
}

// Calls from a scene without an audio manager must be harmless, so the calls themselves are the
// test: reaching the last line means they returned normally.
TEST(GameSoundsWithoutManager, StaticOperationsDoNothing) {
    ShellWorld shell;
    CorsavoAudioManager::PlayShot();
    CorsavoAudioManager::PlayBackgroundIntroWaves();
    CorsavoAudioManager::OnSoundOnOff(true);
    EXPECT_EQ(CorsavoAudioManager::Instance(), nullptr);
}

}  // namespace
