#include "app/level_driver.h"

#include "engine/world.h"
#include "game/level_controller.h"

namespace {

// Frames to go on after the end, so the overlay and its sounds appear in a screenshot.
constexpr int FRAMES_AFTER_END = 30;

bool Ended(GameState state) { return state == GameState::GameOver || state == GameState::LevelClear; }

}  // namespace

void LevelDriver::BeforeFrame(engine::World& world) { taps.BeforeFrame(world); }

bool LevelDriver::AfterFrame(engine::World& world) {
    if (!report) return false;
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr || !Ended(level->GetGameState())) return false;
    // The stopwatch runs on after a loss; the report gives the moment of the end.
    if (framesSinceEnd < 0) endMilliseconds = level->GetStopwatch().GetElapsedMilliseconds();
    return ++framesSinceEnd >= FRAMES_AFTER_END;
}

std::string LevelDriver::Report(engine::World& world) const {
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr) return "no level";
    int milliseconds = endMilliseconds >= 0 ? endMilliseconds : level->GetStopwatch().GetElapsedMilliseconds();
    std::string line = world.ActiveSceneName() + ": " + GameStateName(level->GetGameState()) + " in " +
                       std::to_string(milliseconds) + " ms";
    if (level->GetGameState() == GameState::LevelClear) line += ", " + std::to_string(level->StarsThisTime()) + " stars";
    line += ", " + std::to_string(taps.TapsDone()) + " taps";
    return line;
}
