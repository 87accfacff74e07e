/*
 * Plays a level without a window by stepping one world with its screen, UI, audio, physics and
 * render systems attached. Construction brings the world up to the Start scene; Begin then loads a
 * level and steps until play starts, and Frame feeds in the recorded taps before each step until
 * play ends. Both decide by State, which reads the level's controller through a handle, so Begin
 * has to come before Frame.
 */
#include "level_run.h"

#include "app/modules.h"
#include "game/app_text_provider.h"
#include "game/corsavo_app.h"
#include "game/level_controller.h"
#include "levels/level_solutions.h"
#include "texts/text_provider.h"

namespace bench {

const std::map<std::string, std::vector<double>>& SolutionTaps() {
    // Read once, on the first call; the returned reference stays valid afterwards.
    static const auto taps = [] {
        std::map<std::string, std::vector<double>> out;
        for (const auto& [scene, solution] :
             LevelSolutions::Read(CORSAVO_LEVEL_SOLUTIONS, "tests/data/level_solutions.json")) {
            out[scene] = solution.taps;
        }
        return out;
    }();
    return taps;
}

LevelRun::LevelRun(bool drawing) {
    std::string error;
    screen = engine::OffscreenScreen::Create(SCREEN_WIDTH, SCREEN_HEIGHT, error);
    render = std::make_unique<engine::RenderSystem>(screen->Renderer(), world);
    render->SetDrawing(drawing);
    ui = std::make_unique<engine::UiRenderer>(*render, world);
    screen->Feed(*render);
    // Systems hands out raw pointers, so the screen and render system must exist by now.
    for (engine::FrameSystem* s : Systems()) world.AddSystem(*s);
    RegisterAllComponents(world.Registry());
    InstallHandOvers();
    TextProvider::LoadCatalogue();
    AppTextProvider::LoadTexts();
    world.LoadSceneNow("Start");
    world.Step(FRAME);
    for (int i = 0; i < CorsavoApp::NUM_LEVELS; ++i) CorsavoApp::SetTutorialSeen(i, true);
}

LevelRun::~LevelRun() {
    // The world is declared first and so destroyed last; its systems must be detached before they
    // go.
    for (engine::FrameSystem* s : Systems()) world.RemoveSystem(*s);
}

std::vector<engine::FrameSystem*> LevelRun::Systems() {
    return {screen.get(), &uiSystem, &audio, &physics, render.get()};
}

bool LevelRun::Begin(const std::string& scene) {
    auto found = SolutionTaps().find(scene);
    // A scene with no solution is played without taps.
    taps = TapScript(found != SolutionTaps().end() ? found->second : std::vector<double>{});
    world.LoadScene(scene);
    world.Step(FRAME);
    level = world.FindFirst<LevelController>();
    // Gives up after 1200 frames, 20 seconds of game time.
    for (int i = 0; i < 20 * 60 && State() != GameState::Playing; ++i) world.Step(FRAME);
    return State() == GameState::Playing;
}

GameState LevelRun::State() const {
    const LevelController* controller = level.Get();
    // With no controller the answer is anything but Playing, so Frame stops.
    return controller != nullptr ? controller->GetGameState() : GameState::Restart;
}

bool LevelRun::Frame() {
    if (State() != GameState::Playing) return false;
    taps.BeforeFrame(world);
    world.Step(FRAME);
    // True even if this step ended play; the next call returns false.
    return true;
}

}  // namespace bench
