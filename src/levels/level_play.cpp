/*
 * Plays levels frame by frame in one world with drawing and sound off, and records how each run
 * went. The constructor builds the world and its systems and loads the first scene; if that fails,
 * the stored error comes back from each later Enter. Play enters a scene, then alternates between
 * reading the level's state and stepping one frame with the scripted taps, until the level ends, a
 * limit is reached or the caller stops it. SameUnderLimit relies on Play's limits, so both take
 * them from the same helpers.
 */
#include "levels/level_play.h"

#include <algorithm>
#include <cmath>

#include "app/modules.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/app_text_provider.h"
#include "game/corsavo_app.h"
#include "game/editor_path.h"
#include "game/level_controller.h"
#include "game/move_on_path.h"
#include "game/player_wrapper.h"
#include "game/tap_script.h"
#include "texts/text_provider.h"

namespace {

constexpr const char* FIRST_SCENE = "Start";
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;
// Frames a level may take before play begins (the opening camera glide).
constexpr int OPENING_FRAMES = 20 * 60;

// Dying is not an end: Play keeps stepping until the state becomes GameOver.
bool Ended(GameState state) { return state == GameState::GameOver || state == GameState::LevelClear; }

int MaxMilliseconds(double maxSeconds) { return static_cast<int>(maxSeconds * 1000); }
// Allows the opening, the play time and one spare second, so the stopwatch limit normally strikes
// first: 120 s gives 1200 + 7200 + 60 = 8460 frames.
int FrameLimit(double maxSeconds) { return OPENING_FRAMES + static_cast<int>(maxSeconds * 60) + 60; }

// How far `boat` is along its path, in waypoints (see LevelRun::progress).
double PathProgress(const MoveOnPath& boat) {
    const EditorPath* path = boat.PathToFollow();
    // Without two waypoints there is no leg to measure on.
    if (path == nullptr || path->Count() < 2) return 0;
    int last = static_cast<int>(path->Count()) - 1;
    int target = std::clamp(boat.CurrentWayPointId(), 0, last);
    // The waypoint the boat comes from. Going forward to 3 and going back to 2 both give the leg
    // from 2 to 3, so progress means the same in either direction.
    int from = std::clamp(boat.Forward() ? target - 1 : target + 1, 0, last);
    int lo = std::min(from, target);
    // Happens when the boat heads back towards the last waypoint; there is no waypoint after it to
    // read.
    if (lo == last) return last;
    engine::Vec3 a = path->WaypointPosition(lo);
    engine::Vec3 b = path->WaypointPosition(lo + 1);
    engine::Vec3 p = boat.Object().Position();
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    // Projects the boat onto the leg, so drifting sideways does not count. On a leg from (0, 0) to
    // (10, 0) that starts at waypoint 2, a boat at (4, 1) gives 2.4. A leg without length gives 0.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    return lo + std::clamp(t, 0.0, 1.0);
}

}  // namespace

// The screen is declared first and so destroyed last, after the renderers built on it.
struct LevelPlayer::Systems {
    std::unique_ptr<engine::OffscreenScreen> screen;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    engine::UiSystem ui;
    // Silent: nobody reads a trace here, and over many runs it would only grow.
    engine::AudioSystem audio{engine::AudioSystem::Backend::Silent};
    engine::PhysicsWorld physics;

    // Call it only once screen and render exist, as both pointers are null before. The constructor
    // and destructor share this list, so what was added is also removed.
    std::vector<engine::FrameSystem*> All() { return {screen.get(), &ui, &audio, &physics, render.get()}; }
};

LevelPlayer::LevelPlayer(const std::string& assetDir) : store(engine::PrefStore::OpenInMemory()) {
    // Marks each tutorial as seen in a store that lives in memory, before the world gets that
    // store.
    for (int i = 0; i < CorsavoApp::NUM_LEVELS; ++i) store->SetString(CorsavoApp::GetTutorialSeenKey(i), "yes");
    engine::World::Config config;
    if (!assetDir.empty()) config.assetDir = assetDir;
    // A bare pointer: the store must outlive the world.
    config.prefs = store.get();
    world = std::make_unique<engine::World>(config);
    // Scenes are made of these component types, so they are registered before the first load.
    RegisterAllComponents(world->Registry());
    InstallHandOvers();
    TextProvider::LoadCatalogue();
    AppTextProvider::LoadTexts();

    systems = std::make_unique<Systems>();
    std::string error;
    systems->screen = engine::OffscreenScreen::Create(SCREEN_WIDTH, SCREEN_HEIGHT, error);
    if (systems->screen == nullptr) {
        startError = "cannot make the offscreen screen: " + error;
        return;
    }
    systems->render = std::make_unique<engine::RenderSystem>(systems->screen->Renderer(), *world);
    systems->render->SetDrawing(false);  // visibility and its callbacks still run
    systems->uiRenderer = std::make_unique<engine::UiRenderer>(*systems->render, *world);
    systems->screen->Feed(*systems->render);
    for (engine::FrameSystem* s : systems->All()) world->AddSystem(*s);

    startError = world->LoadSceneNow(FIRST_SCENE);
    if (!startError) world->Step(FRAME);
}

// Without a render system the constructor gave up before adding any system. Otherwise the world
// must let go of them before they are destroyed.
LevelPlayer::~LevelPlayer() {
    if (systems->render != nullptr) {
        for (engine::FrameSystem* s : systems->All()) world->RemoveSystem(*s);
    }
}

engine::World& LevelPlayer::World() { return *world; }

// Tells whether a run played under one limit would be the same under another. A run that ended at
// 30000 ms under 120 s also holds for 60 s, but not for 20 s.
bool LevelPlayer::SameUnderLimit(const LevelRun& run, double playedMaxSeconds, double maxSeconds) {
    if (maxSeconds == playedMaxSeconds) return true;
    // The stopwatch never runs back, so a run that ended below a limit never
    // reached it on a frame of play, where the limit is read.
    return Ended(run.end) && run.milliseconds < MaxMilliseconds(std::min(playedMaxSeconds, maxSeconds)) &&
           run.frames <= FrameLimit(std::min(playedMaxSeconds, maxSeconds));
}

std::optional<std::string> LevelPlayer::Enter(const std::string& scene) {
    if (startError) return startError;
    world->LoadScene(scene);
    // LoadScene returns no error here, so two frames are run and the outcome is asked for
    // afterwards.
    world->Step(FRAME);
    world->Step(FRAME);
    if (auto error = world->TakeLoadError()) return error;
    if (world->ActiveSceneName() != scene) return scene + ": the scene did not load";
    return std::nullopt;
}

LevelRun LevelPlayer::Play(const std::string& scene, const std::vector<double>& taps, const Options& options) {
    LevelRun run;
    // A run that could not start comes back with its default values.
    if (Enter(scene)) return run;
    LevelController* level = world->FindFirst<LevelController>();
    PlayerWrapper* player = world->FindFirst<PlayerWrapper>();
    if (level == nullptr || player == nullptr || player->PathFollower() == nullptr) return run;
    MoveOnPath& boat = *player->PathFollower();
    TapScript script(taps);
    int maxMilliseconds = MaxMilliseconds(options.maxSeconds);
    int frameLimit = FrameLimit(options.maxSeconds);
    int playFrames = 0;
    int frame = 0;
    for (; frame < frameLimit; ++frame) {
        GameState state = level->GetGameState();
        if (Ended(state)) break;
        // Asked on frame 0 and then once every STOP_EVERY_FRAMES frames, not on each one.
        if (options.stop && frame % STOP_EVERY_FRAMES == 0 && options.stop()) break;
        if (state == GameState::Dying && run.hitMilliseconds < 0) {
            run.hitMilliseconds = level->GetStopwatch().GetElapsedMilliseconds();
        }
        if (state == GameState::Playing) {
            if (run.openingFrames < 0) run.openingFrames = frame + 2;  // Enter ran two frames
            // The stopwatch reads only once play has begun.
            int ms = level->GetStopwatch().GetElapsedMilliseconds();
            // Leaves the state at Playing, which is how a run out of time differs from a lost one.
            if (ms >= maxMilliseconds) break;
            double progress = PathProgress(boat);
            // Keeps the furthest point and the time it was first reached; sailing back or
            // trembling by rounding changes neither.
            if (progress > run.progress + 1e-6) {
                run.progress = progress;
                run.progressMilliseconds = ms;
            }
            // Counts frames of play only, so an interval of 3 records play frames 0, 3 and 6
            // whatever the opening took.
            if (options.routeEveryFrames > 0 && playFrames++ % options.routeEveryFrames == 0) {
                engine::Vec3 p = boat.Object().Position();
                run.route.push_back({p.x, p.y});
            }
        }
        // Taps go in before the step, so the frame about to run already sees them.
        script.BeforeFrame(*world);
        world->Step(FRAME);
    }
    run.end = level->GetGameState();
    run.frames = frame;
    // Covers a level that went to GameOver without a frame on which Dying was seen.
    if (run.end == GameState::GameOver && run.hitMilliseconds < 0) {
        run.hitMilliseconds = level->GetStopwatch().GetElapsedMilliseconds();
    }
    run.milliseconds = level->GetStopwatch().GetElapsedMilliseconds();
    run.stars = run.end == GameState::LevelClear ? level->StarsThisTime() : 0;
    run.tapsDone = script.TapsDone();
    // Adds the final position whatever the interval, so the route ends where the boat did.
    if (options.routeEveryFrames > 0) {
        engine::Vec3 p = boat.Object().Position();
        run.route.push_back({p.x, p.y});
    }
    return run;
}
