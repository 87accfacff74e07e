// One frame of a level in play: Level002 run with the taps that clear it, its
// two cannons firing, with every system a headless run has. The scene loads
// between runs are not timed; the allocations are counted over timed frames only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_counter.h"
#include "app/modules.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/app_text_provider.h"
#include "game/corsavo_app.h"
#include "game/level_controller.h"
#include "game/tap_script.h"
#include "texts/text_provider.h"

namespace {

constexpr double FRAME = 1.0 / 60;

class LevelRun {
public:
    explicit LevelRun(bool drawing) {
        std::string error;
        screen = engine::OffscreenScreen::Create(1280, 720, error);
        render = std::make_unique<engine::RenderSystem>(screen->Renderer(), world);
        render->SetDrawing(drawing);
        ui = std::make_unique<engine::UiRenderer>(*render, world);
        screen->Feed(*render);
        for (engine::FrameSystem* s : Systems()) world.AddSystem(*s);
        RegisterAllComponents(world.Registry());
        InstallHandOvers();
        TextProvider::LoadCatalogue();
        AppTextProvider::LoadTexts();
        world.LoadSceneNow("Start");
        world.Step(FRAME);
        CorsavoApp::SetTutorialSeen(2, true);
    }
    ~LevelRun() {
        for (engine::FrameSystem* s : Systems()) world.RemoveSystem(*s);
    }
    /// Loads the level and plays it to its first frame of play.
    void Begin() {
        world.LoadScene("Level002");
        taps.Rewind();
        for (int i = 0; i < 600 && State() != GameState::Playing; ++i) world.Step(FRAME);
    }
    GameState State() {
        LevelController* level = world.FindFirst<LevelController>();
        return level != nullptr ? level->GetGameState() : GameState::Restart;
    }
    /// One frame of play with the scripted taps; false once the level is over.
    bool Frame() {
        LevelController* level = world.FindFirst<LevelController>();
        if (level == nullptr || level->GetGameState() != GameState::Playing) return false;
        taps.BeforeFrame(world);
        world.Step(FRAME);
        return true;
    }

private:
    std::vector<engine::FrameSystem*> Systems() { return {screen.get(), &uiSystem, &audio, &physics, render.get()}; }

    engine::World world;
    std::unique_ptr<engine::OffscreenScreen> screen;
    engine::UiSystem uiSystem;
    engine::AudioSystem audio{engine::AudioSystem::Backend::Silent};
    engine::PhysicsWorld physics;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiRenderer> ui;
    TapScript taps{{1.5, 2.0, 6.5, 7.2}};
};

void PlayFrames(benchmark::State& state, bool drawing) {
    LevelRun run(drawing);
    // A first whole run grows every pool and cache.
    run.Begin();
    while (run.Frame()) {}
    run.Begin();
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        allocation_counter::Start();
        bool playing = run.Frame();
        allocations += allocation_counter::Stop();
        ++frames;
        if (!playing) {
            state.PauseTiming();
            run.Begin();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_Level002FramePlaying(benchmark::State& state) { PlayFrames(state, false); }
BENCHMARK(BM_Level002FramePlaying)->Unit(benchmark::kMicrosecond);

void BM_Level002FramePlayingDrawn(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_Level002FramePlayingDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
