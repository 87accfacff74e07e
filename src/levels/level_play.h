// Plays shipped levels headless, many times over, with the deterministic
// clock: one world with every module, the first scene's application object
// and audio manager, tutorials marked as seen so that play starts at once.
// The level tools (solver, checker, pictures) and the level tests use it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/game_state.h"

namespace engine {
class World;
class PrefStore;
}  // namespace engine

struct LevelRun {
    /// LevelClear or GameOver; Playing (or another state) when the time limit came first.
    GameState end = GameState::Restart;
    /// The run's stopwatch when the level ended, or when the limit came.
    int milliseconds = 0;
    /// Stopwatch milliseconds when the boat was hit (the level entered Dying); -1 when it was not.
    int hitMilliseconds = -1;
    /// Stars of a clear (0 otherwise).
    int stars = 0;
    int tapsDone = 0;
    /// Frames from the scene's load to the first frame of play (the opening camera glide).
    int openingFrames = -1;
    /// The furthest the player's boat came along its path, in waypoints: 2.5 is
    /// half-way from waypoint 2 to waypoint 3.
    double progress = 0;
    /// Stopwatch milliseconds when `progress` was reached.
    int progressMilliseconds = 0;
    /// Frames stepped after the scene's load, until the end or the limit.
    int frames = 0;
    /// The boat's positions, one per `routeEveryFrames` frames of play, when asked.
    std::vector<engine::Vec2> route;
};

class LevelPlayer {
public:
    static constexpr double FRAME = 1.0 / 60;

    /// `assetDir` empty: the checkout's assets.
    explicit LevelPlayer(const std::string& assetDir = "");
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    /// The error of the start-up (the first scene did not load), or nothing.
    const std::optional<std::string>& StartError() const { return startError; }

    struct Options {
        /// Stopwatch seconds after which a run that has not ended stops.
        double maxSeconds = 120;
        /// 0: no route; otherwise a boat position every this many frames of play.
        int routeEveryFrames = 0;
        /// Asked every STOP_EVERY_FRAMES frames, when set: true ends the run
        /// there, as it stands, for a caller who no longer wants it.
        std::function<bool()> stop;
    };
    static constexpr int STOP_EVERY_FRAMES = 16;
    /// Loads `scene` afresh and plays it with taps at the given stopwatch
    /// seconds (increasing) until it ends or the limit comes.
    LevelRun Play(const std::string& scene, const std::vector<double>& taps, const Options& options);
    LevelRun Play(const std::string& scene, const std::vector<double>& taps) { return Play(scene, taps, Options{}); }

    /// Whether `run`, played with the limit `playedMaxSeconds`, is also the run
    /// that the limit `maxSeconds` gives: it ended by itself before either
    /// limit could stop it. A run cut short by its limit is only ever its own.
    static bool SameUnderLimit(const LevelRun& run, double playedMaxSeconds, double maxSeconds);

    /// Loads `scene` and runs its first frames, then stops: for tools that inspect a level.
    std::optional<std::string> Enter(const std::string& scene);

    engine::World& World();

private:
    struct Systems;
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<Systems> systems;
    std::optional<std::string> startError;
};
