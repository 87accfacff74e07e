// A shipped level played headless with every system a run has, on an
// offscreen software screen, with its solution's taps: the frame benchmarks
// and the bare drawing loop share it. Tutorials are marked as seen, so play
// starts after the opening glide.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/game_state.h"
#include "game/level_controller.h"
#include "game/tap_script.h"

namespace bench {

constexpr double FRAME = 1.0 / 60;
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;
/// The drawn frames of Level002 and its bare loop: a whole run of play (781
/// frames) and a little of the next, both from its first frame, so that the
/// two time the same frames in the same order.
constexpr int LEVEL002_DRAWN_FRAMES = 800;

/// The taps of each shipped level's best run, from the committed solutions.
const std::map<std::string, std::vector<double>>& SolutionTaps();

class LevelRun {
public:
    /// `drawing` off: the frames work out visibility but draw nothing, as in
    /// the solver and the headless level player.
    explicit LevelRun(bool drawing);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    /// Loads `scene` and plays it to its first frame of play with its
    /// solution's taps; false when it never gets there.
    bool Begin(const std::string& scene);
    /// One frame of play; false once play is over (and no frame was run).
    bool Frame();
    GameState State() const;

    engine::World& World() { return world; }
    engine::RenderSystem& Render() { return *render; }
    SDL_Renderer* Renderer() const { return screen->Renderer(); }

private:
    std::vector<engine::FrameSystem*> Systems();

    engine::World world;
    std::unique_ptr<engine::OffscreenScreen> screen;
    engine::UiSystem uiSystem;
    engine::AudioSystem audio{engine::AudioSystem::Backend::Silent};
    engine::PhysicsWorld physics;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiRenderer> ui;
    TapScript taps;
    engine::Handle<LevelController> level;
};

}  // namespace bench
