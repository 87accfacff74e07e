// A headless world for the audio manager's tests: an application object, a
// manager whose protected operations are opened up, the hand-over that lets
// the app's first-time initialisation build the channels, and clips made in
// memory so every length is known.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "audio/zorvik_audio_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "shell/shell_test_support.h"

class TestAudioManager : public ZorvikAudioManager {
public:
    static TestAudioManager* Instance() { return dynamic_cast<TestAudioManager*>(ZorvikAudioManager::Instance()); }

    using ZorvikAudioManager::GetAudioCollection;
    using ZorvikAudioManager::PlayBackgroundMusic;
    using ZorvikAudioManager::PlaySoundEffect;
    using ZorvikAudioManager::RegisterAudioElement;
    using ZorvikAudioManager::RegisterBackgroundMusic;
    using ZorvikAudioManager::RegisterStockDynamicSoundEffect;
    using ZorvikAudioManager::RegisterStockStaticSoundEffect;

    static void Describe(engine::TypeBuilder<TestAudioManager>& type) { ZorvikAudioManager::Describe(type); }
};

/// An app with ambient sounds, which the shell's test app does not have.
class AmbientApp : public ShellTestApp {
public:
    bool HasAmbientSounds() const override { return true; }
    static void Describe(engine::TypeBuilder<AmbientApp>& type) { ShellTestApp::Describe(type); }
};

/// Silent stereo samples, `seconds` long at clip rate.
inline std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, double seconds) {
    auto frames = static_cast<size_t>(seconds * engine::AudioClip::RATE);
    return std::make_shared<engine::AudioClip>(name, engine::PcmSamples(frames * engine::AudioClip::CHANNELS, 0));
}

class AudioWorld {
public:
    AudioWorld() {
        ::RegisterAudioComponents(shell.world.Registry());
        shell.world.Registry().Add<TestAudioManager>("TestAudioManager");
        shell.world.Registry().Add<AmbientApp>("AmbientApp");
        InstallAudioHandOver();
        shell.world.AddSystem(audio);
    }

    /// Loads a first scene with the app and a manager, plus `more` objects, and runs its first frame.
    void Start(int channels, bool music = true, const std::string& appType = "ShellTestApp",
               // By value: a braced list of objects given here must become an array, not a copy of its one element.
               nlohmann::json more = nlohmann::json::array()) {  // NOLINT(performance-unnecessary-value-param)
        nlohmann::json objects = nlohmann::json::array(
            {ObjectJson("App", {{{"type", appType}, {"hasBackgroundMusic", music}}}),
             ObjectJson("Audio", {{{"type", "TestAudioManager"}, {"numCommonAudioChannels", channels}}})});
        for (auto& o : more) objects.push_back(o);
        shell.Load("First", {{"objects", objects}});
        shell.Frames(1);
        manager = TestAudioManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    ZorvikApp& App() const { return *ZorvikApp::Instance(); }
    /// Steps the world by exactly `seconds` in one frame.
    void Step(double seconds) { shell.world.Step(seconds); }
    long Frame() { return shell.world.Time().FrameCount(); }
    /// The names of the clips the effect channels hold, playing or not ("-" for none).
    std::string ChannelClips() const {
        std::string out;
        for (const AudioChannel& channel : manager->CommonAudioChannels()) {
            auto* source = channel.Source();
            if (!out.empty()) out += " ";
            out += source != nullptr && source->Clip() != nullptr ? source->Clip()->Name() : "-";
            if (!channel.IsPlaying()) out += "(idle)";
        }
        return out;
    }
    const AudioChannel& Music() const { return *manager->BackgroundMusicAudioChannel(); }

    // Declared first, so it outlives the world that plays through it.
    engine::AudioSystem audio{engine::AudioSystem::Backend::Headless};
    ShellWorld shell;
    TestAudioManager* manager = nullptr;
};
