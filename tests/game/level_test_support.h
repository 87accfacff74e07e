// Shared pieces of the level tests: a headless world with every system a level
// uses (physics, drawing into an offscreen screen for the view callbacks, the
// UI and a traced audio system), the shipped first scene's app and audio
// manager, and helpers to enter a level and play it frame by frame.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/app_text_provider.h"
#include "game/corsavo_app.h"
#include "game/game_components.h"
#include "game/level_controller.h"
#include "game/level_ui_controller.h"
#include "game/player_wrapper.h"
#include "game/tap_script.h"
#include "platform/platform_components.h"
#include "screens/screens_components.h"
#include "shell/shell_test_support.h"
#include "texts/text_provider.h"
#include "texts/texts_components.h"

class LevelWorld {
public:
    static constexpr double FRAME = ShellWorld::FRAME;

    LevelWorld() {
        CorsavoApp::ResetLevelStatisticsForTests();
        engine::World& w = shell.world;
        ::RegisterAudioComponents(w.Registry());
        ::RegisterTextsComponents(w.Registry());
        ::RegisterPlatformComponents(w.Registry());
        ::RegisterScreensComponents(w.Registry());
        ::RegisterGameComponents(w.Registry());
        InstallAudioHandOver();
        TextProvider::LoadCatalogue();
        AppTextProvider::LoadTexts();
        std::string error;
        screen = engine::OffscreenScreen::Create(1280, 720, error);
        EXPECT_NE(screen, nullptr) << error;
        render = std::make_unique<engine::RenderSystem>(screen->Renderer(), w);
        render->SetDrawing(false);  // the view callbacks still run; no test here looks at pixels
        uiRenderer = std::make_unique<engine::UiRenderer>(*render, w);
        screen->Feed(*render);
        for (engine::FrameSystem* s : Systems()) w.AddSystem(*s);
    }
    ~LevelWorld() {
        for (engine::FrameSystem* s : Systems()) shell.world.RemoveSystem(*s);
        CorsavoApp::ResetLevelStatisticsForTests();
    }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    engine::World& World() { return shell.world; }
    engine::PrefStore& Prefs() { return shell.world.Prefs(); }

    /// The shipped first scene and its first frame: app, records and sounds are ready.
    void StartApp() {
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        shell.Frames(1);
        ASSERT_NE(CorsavoApp::Instance(), nullptr);
    }
    /// Loads a shipped level scene at the end of a frame, as the game does, and
    /// runs the level's first frame.
    void EnterLevel(const std::string& name) {
        shell.world.LoadScene(name);
        shell.Frames(2);
        ASSERT_EQ(shell.world.ActiveSceneName(), name);
        ASSERT_NE(Controller(), nullptr);
    }
    LevelController* Controller() { return shell.world.FindFirst<LevelController>(); }
    LevelUIController* Ui() { return shell.world.FindFirst<LevelUIController>(); }
    PlayerWrapper* Boat() { return shell.world.FindFirst<PlayerWrapper>(); }
    GameState State() { return Controller() != nullptr ? Controller()->GetGameState() : GameState::Restart; }

    void Frames(int count) { shell.Frames(count); }
    /// Runs frames until the level is in `state`; the frames run, or -1 after `limit`.
    int RunUntil(GameState state, int limit = 3600) {
        return shell.FramesUntil([&] { return State() == state; }, limit);
    }
    /// Seconds on the run's stopwatch.
    double Played() { return Controller()->GetStopwatch().GetElapsedMilliseconds() / 1000.0; }
    /// A tap on the middle of the screen, where the play field is; the click lands in the second frame.
    void Tap() {
        shell.world.GetInput().QueueTap({640, 360});
        Frames(2);
    }
    void PressBack() { shell.PressBack(); }
    /// Plays with taps at the given stopwatch seconds until the level ends; the end state.
    GameState PlayWithTaps(const std::vector<double>& taps, int limit = 7200) {
        TapScript script(taps);
        for (int i = 0; i < limit; ++i) {
            GameState s = State();
            if (s == GameState::GameOver || s == GameState::LevelClear) return s;
            script.BeforeFrame(shell.world);
            shell.world.Step(FRAME);
        }
        return State();
    }
    /// How many times the trace shows `clip` (a file name such as "death.ogg") starting.
    int Plays(const std::string& clipPart) {
        return static_cast<int>(
            std::count_if(audio.Trace().begin(), audio.Trace().end(), [&](const engine::AudioEvent& e) {
                return e.kind == engine::AudioEvent::Kind::Play && e.clip.find(clipPart) != std::string::npos;
            }));
    }

    ShellWorld shell;
    engine::AudioSystem audio{engine::AudioSystem::Backend::Headless};
    engine::PhysicsWorld physics;
    engine::UiSystem ui;
    std::unique_ptr<engine::OffscreenScreen> screen;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiRenderer> uiRenderer;

private:
    std::vector<engine::FrameSystem*> Systems() { return {screen.get(), &ui, &audio, &physics, render.get()}; }
};
