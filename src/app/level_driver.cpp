/*
 * Steers a level from outside: before each frame it gets past the tutorial and lets the tap script
 * queue its taps, after each frame it watches the level's state, logs the start of play and the
 * boat's reversals, and decides when to stop. The level is looked up anew in every call, since
 * scenes come and go. The end time is caught in AfterFrame and kept for Report, which can
 * therefore be called later without the figure growing.
 */
#include "app/level_driver.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_pointer.h"
#include "game/level_controller.h"
#include "game/move_on_path.h"
#include "game/player_wrapper.h"
#include "game/tutorial_controller.h"

namespace {

// Frames to go on after the end, so the overlay and its sounds appear in a screenshot.
constexpr int FRAMES_AFTER_END = 30;
// Frames the tutorial shows before its button is pressed, as a player would read it first.
constexpr int TUTORIAL_FRAMES = 10;

// The two states that finish a level; every other state lets the run go on.
bool Ended(GameState state) { return state == GameState::GameOver || state == GameState::LevelClear; }

// System clock time in milliseconds since its epoch, comparable between processes, unlike the
// stopwatch.
long long WallClockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void LevelDriver::BeforeFrame(engine::World& world) {
    LevelController* level = world.FindFirst<LevelController>();
    if (pressTutorial && level != nullptr && level->GetGameState() == GameState::Tutorial) {
        // Testing for equality presses the button once, on the tenth tutorial frame; the count
        // then runs past it while the tutorial stays up.
        if (++tutorialFrames == TUTORIAL_FRAMES) {
            // The button of the tutorial's panel, pressed as a click would: only when it is shown and live.
            TutorialController* tutorial = world.FindFirst<TutorialController>();
            // Starts from the controller's parent, so a button beside the controller is found too;
            // a controller without a parent is searched itself.
            engine::SceneObject* panel = tutorial != nullptr ? tutorial->Object().Parent() : nullptr;
            if (panel == nullptr && tutorial != nullptr) panel = &tutorial->Object();
            if (engine::Button* go = panel != nullptr ? panel->GetComponentInChildren<engine::Button>() : nullptr) {
                engine::PointerEvent click;
                go->OnPointerClick(click);
            }
        }
    } else {
        // Starts the count again, so another tutorial gets its full showing time.
        tutorialFrames = 0;
    }
    taps.BeforeFrame(world);
}

bool LevelDriver::AfterFrame(engine::World& world) {
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr) return false;
    // A different level object means a new entry, and its start of play is to be logged again.
    if (watched.Get() != level) {  // a level entered afresh
        watched = level;
        playBegan = false;
        engine::Log::Info("level entered at wall clock " + std::to_string(WallClockMilliseconds()) + " ms, frame " +
                          std::to_string(world.Time().FrameCount()));
    }
    PlayerWrapper* player = world.FindFirst<PlayerWrapper>();
    MoveOnPath* boat = player != nullptr ? player->PathFollower() : nullptr;
    int stopwatch = level->GetStopwatch().GetElapsedMilliseconds();
    if (!playBegan && level->GetGameState() == GameState::Playing) {
        playBegan = true;
        engine::Log::Info("level play began at wall clock " + std::to_string(WallClockMilliseconds()) +
                          " ms, stopwatch " + std::to_string(stopwatch) + " ms, frame " +
                          std::to_string(world.Time().FrameCount()));
        // Takes the direction at the start of play as the baseline, so the first log line is a
        // real change and not the initial heading.
        if (boat != nullptr) forward = boat->Forward();
    }
    // Compares once per frame; two reversals between two calls would cancel out and go unlogged.
    if (playBegan && boat != nullptr && boat->Forward() != forward) {
        forward = boat->Forward();
        engine::Log::Info("reversal at stopwatch " + std::to_string(stopwatch) + " ms, wall clock " +
                          std::to_string(WallClockMilliseconds()) + " ms");
    }
    // Without a report the run is never stopped from here, however the level ends.
    if (!report || !Ended(level->GetGameState())) return false;
    // The stopwatch runs on after a loss; the report gives the moment of the end.
    if (framesSinceEnd < 0) endMilliseconds = level->GetStopwatch().GetElapsedMilliseconds();
    // The counter starts at -1, so the first ended frame brings it to 0 and the run stops on the
    // thirty-first.
    return ++framesSinceEnd >= FRAMES_AFTER_END;
}

std::string LevelDriver::Report(engine::World& world) const {
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr) return "no level";
    // A negative value means no end was recorded, and the stopwatch's present reading stands in.
    int milliseconds = endMilliseconds >= 0 ? endMilliseconds : level->GetStopwatch().GetElapsedMilliseconds();
    std::string line = world.ActiveSceneName() + ": " + GameStateName(level->GetGameState()) + " in " +
                       std::to_string(milliseconds) + " ms";
    if (level->GetGameState() == GameState::LevelClear)
        line += ", " + std::to_string(level->StarsThisTime()) + " stars";
    line += ", " + std::to_string(taps.TapsDone()) + " taps";
    return line;
}
