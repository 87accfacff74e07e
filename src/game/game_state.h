// The states of one run through a level.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/field_codec.h"

enum class GameState : int32_t {
    Initial = 0,      // scene just started; camera placed over the goal
    Tutorial = 1,     // the level's tutorial overlay is shown
    InitialZoom = 2,  // the camera waits over the goal and then glides to the boat
    Playing = 3,      // the world moves, the stopwatch runs
    Paused = 4,       // the world is stopped, the pause overlay is shown
    Dying = 5,        // the boat was hit; its explosion plays
    GameOver = 6,     // the explosion has finished; the failure overlay is shown
    LevelClear = 7,   // the boat reached the end of its path; the win overlay is shown
    Restart = 8,      // a level scene is being loaded
};

/// The state's name, for logs and tools.
const char* GameStateName(GameState state);
