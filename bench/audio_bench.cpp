// Playing an effect when every channel is busy: the channel search, cutting
// off the oldest sound and starting the new one. Counts the heap allocations
// each call makes on the calling thread, which should be none. And the decode
// a clip's first play on a device costs: on the spot for an effect, so it is
// what that frame waits for; on a worker for the music.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "allocations/counting_allocator.h"
#include "app/modules.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/corsavo_audio_manager.h"

namespace {

const nlohmann::json FIRST_SCENE = nlohmann::json::parse(R"({"objects": [
  {"name": "App", "components": [{"type": "ShellTestApp", "hasBackgroundMusic": true}]},
  {"name": "AudioManager", "components": [{"type": "CorsavoAudioManager", "numCommonAudioChannels": 8,
    "clipBoatFlip": {"asset": "sounds/boat_flip.ogg"}, "clipWin": {"asset": "sounds/win.ogg"},
    "clipDeath": {"asset": "sounds/death.ogg"}, "clipGameOver": {"asset": "sounds/game_over.ogg"},
    "clipShot": {"asset": "sounds/shot.ogg"}, "backgroundIntroWaves": {"asset": "sounds/intro_waves.ogg"}}]}
]})");

template <class Play>
void PlayOnBusyChannels(benchmark::State& state, engine::AudioSystem::Backend backend, Play play) {
    if (backend == engine::AudioSystem::Backend::Sdl) setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioSystem audio(backend);
    {
        engine::World world;
        RegisterAllComponents(world.Registry());
        InstallHandOvers();
        world.AddSystem(audio);
        world.LoadSceneFromJson("Start", FIRST_SCENE, "scenes/Start.json");
        world.Step(1.0 / 60);
        CorsavoAudioManager* manager = CorsavoAudioManager::Instance();
        // Fill every channel, and let each clip make its pitched copy once.
        for (int i = 0; i < 16; ++i) play(*manager);
        if (audio.PlayingCount() != 8) state.SkipWithError("the channels are not all busy");

        counting_allocator::Start();
        for (auto _ : state) play(*manager);
        const long allocations = counting_allocator::Stop();
        state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        state.counters["playing"] = static_cast<double>(audio.PlayingCount());
        world.RemoveSystem(audio);
    }
    unsetenv("SDL_AUDIODRIVER");
}

void PlayShot(CorsavoAudioManager&) { CorsavoAudioManager::PlayShot(); }
void PlayElement(CorsavoAudioManager& manager) { manager.PlaySoundEffect(*manager.FindAudioElementById("Death")); }

void BM_PlaySoundEffectBusyChannels(benchmark::State& state) {
    PlayOnBusyChannels(state, engine::AudioSystem::Backend::Silent, PlayElement);
}
BENCHMARK(BM_PlaySoundEffectBusyChannels);

void BM_PlayShotByIdBusyChannels(benchmark::State& state) {
    PlayOnBusyChannels(state, engine::AudioSystem::Backend::Silent, PlayShot);
}
BENCHMARK(BM_PlayShotByIdBusyChannels);

void BM_PlayShotByIdBusyChannelsWithMixer(benchmark::State& state) {
    PlayOnBusyChannels(state, engine::AudioSystem::Backend::Sdl, PlayShot);
}
BENCHMARK(BM_PlayShotByIdBusyChannelsWithMixer);

/// Decodes a shipped clip as its first play does; loading it (file and headers) is not counted.
void DecodeAtFirstPlay(benchmark::State& state, const char* asset) {
    engine::AudioSystem audio(engine::AudioSystem::Backend::Silent);
    engine::World world;
    for (auto _ : state) {
        state.PauseTiming();
        audio.Clips().ReleaseUnused();
        std::shared_ptr<engine::AudioClip> clip = audio.Clips().LoadAsset(world, asset);
        if (clip == nullptr) {
            state.SkipWithError("the clip did not load");
            break;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(clip->Samples()->data());
    }
    state.counters["decoded MB"] =
        static_cast<double>(audio.Clips().LoadAsset(world, asset)->Frames() * engine::AudioClip::CHANNELS * 2) / 1e6;
}

void BM_DecodeAtFirstPlayShot(benchmark::State& state) { DecodeAtFirstPlay(state, "sounds/shot.ogg"); }
BENCHMARK(BM_DecodeAtFirstPlayShot)->Unit(benchmark::kMillisecond);

void BM_DecodeAtFirstPlayDeath(benchmark::State& state) { DecodeAtFirstPlay(state, "sounds/death.ogg"); }
BENCHMARK(BM_DecodeAtFirstPlayDeath)->Unit(benchmark::kMillisecond);

void BM_DecodeAtFirstPlayMusic(benchmark::State& state) { DecodeAtFirstPlay(state, "sounds/intro_waves.ogg"); }
BENCHMARK(BM_DecodeAtFirstPlayMusic)->Unit(benchmark::kMillisecond);

/// Starting the music on a device: it streams, so the frame pays for opening
/// the stream (the file is in memory already), not for decoding it.
void BM_StartMusicStreamWithMixer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioSystem audio(engine::AudioSystem::Backend::Sdl);
    {
        engine::World world;
        world.AddSystem(audio);
        auto& source = world.CreateObject("Music").AddComponent<engine::AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetLoop(true);
        source.SetClip(audio.Clips().LoadAsset(world, "sounds/intro_waves.ogg"));
        if (source.Clip() == nullptr || std::string(audio.BackendName()) != "sdl") {
            state.SkipWithError("no clip or no dummy device");
        } else {
            for (auto _ : state) source.Play();
            state.counters["decoded"] = source.Clip()->IsDecoded() ? 1 : 0;
        }
        source.Stop();
        world.RemoveSystem(audio);
    }
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_StartMusicStreamWithMixer)->Unit(benchmark::kMillisecond);

}  // namespace
