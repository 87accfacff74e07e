#include "game/tap_script.h"

#include "engine/world.h"
#include "game/level_controller.h"

void TapScript::BeforeFrame(engine::World& world) {
    if (next >= seconds.size()) return;
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr || level->GetGameState() != GameState::Playing) return;
    double played = level->GetStopwatch().GetElapsedMilliseconds() / 1000.0;
    if (played + 1e-9 < seconds[next]) return;
    ++next;
    engine::Platform& platform = world.GetPlatform();
    world.GetInput().QueueTap({platform.ScreenWidth() / 2.0f, platform.ScreenHeight() / 2.0f});
}
