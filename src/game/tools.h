// Small static helpers of the game: level scene names and loading, pausing
// game time, time texts and the camera's clamping to a level's view limits.
// Used by the level play and the start screen.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/camera.h"

struct Tools {
    static constexpr const char* LEVEL_PREFIX = "Level";
    static constexpr const char* LEVEL_SANDBOX = "Sandbox";

    /// "Level" and the index with at least three digits: 4 gives "Level004".
    static std::string LevelSceneName(int levelIndex);
    /// The index in the active scene's name ("Level017" gives 17). Only for
    /// numbered level scenes: a name whose rest after "Level" is not a decimal
    /// number logs an error and answers -1.
    static int GetCurrentLevelIndex();
    /// Whether the active scene is exactly "Sandbox".
    static bool IsCurrentLevelSandbox();
    /// Load at the end of the frame, straight through the engine, with no fade.
    static void LoadHome();
    static void LoadLevel(int levelIndex);
    /// Whether the level's scene file ships with this build.
    static bool LevelExists(int levelIndex);
    /// Time scale 0 when paused, else 1.
    static void SetTimePause(bool paused);
    /// Whole seconds, a colon and at least two digits of hundredths: 12.5 gives "12:50".
    static std::string TimeToString(float timeSeconds);
    /// "12:50" gives 12.5, "7" gives 7, "" gives 0; text that is not such a
    /// number logs an error and gives 0.
    static float StringToTime(const std::string& time);
    /// Moves `position` in x and y so that the camera's view stays inside
    /// `limits`; a view wider than the limits is held at one edge, a view
    /// taller than them is centred vertically. z is kept.
    static void ClampCameraToLimits(engine::Vec3& position, const engine::Camera& camera, const engine::Rect& limits);
};
