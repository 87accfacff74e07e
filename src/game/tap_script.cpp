#include "game/tap_script.h"

#include <cmath>

#include "engine/world.h"
#include "game/level_controller.h"

void TapScript::BeforeFrame(engine::World& world) {
    if (next >= seconds.size()) return;
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr || level->GetGameState() != GameState::Playing) return;
    // In whole milliseconds, with one of slack: the stopwatch truncates, so a
    // time that falls on a frame would otherwise land a frame early or late
    // depending on how the clock's sums round.
    int played = level->GetStopwatch().GetElapsedMilliseconds();
    if (played + 1 < std::llround(seconds[next] * 1000)) return;
    ++next;
    engine::Platform& platform = world.GetPlatform();
    world.GetInput().QueueTap({platform.ScreenWidth() / 2.0f, platform.ScreenHeight() / 2.0f});
}
