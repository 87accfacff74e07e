#include "game/tap_script.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/level_controller.h"

void TapScript::BeforeFrame(engine::World& world) {
    if (next >= seconds.size()) return;
    LevelController* level = world.FindFirst<LevelController>();
    if (level == nullptr || level->GetGameState() != GameState::Playing) return;
    // A tap is queued for the frame that begins at or after its time, as a
    // player's press at that moment would be: the coming frame is taken to be
    // as long as the last one (exact with a fixed step). In whole milliseconds,
    // with one of slack: the stopwatch truncates, so a time that falls on a
    // frame would otherwise land a frame early or late depending on how the
    // clock's sums round.
    int played = level->GetStopwatch().GetElapsedMilliseconds();
    int coming = static_cast<int>(std::lround(world.Time().UnscaledDeltaTime() * 1000));
    if (played + coming + 1 < std::llround(seconds[next] * 1000)) return;
    ++next;
    engine::Host& platform = world.GetHost();
    world.GetInput().QueueTap({platform.ScreenWidth() / 2.0f, platform.ScreenHeight() / 2.0f});
}
