// The names of the game's own screens. Level scenes are named by
// Tools::LevelSceneName; the shell's screens carry their names in ZorvikApp.
#pragma once

struct Scenes {
    static constexpr const char* START = "Start";
    static constexpr const char* ABOUT = "About";
    static constexpr const char* SETTINGS = "Settings";
};
