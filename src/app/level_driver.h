// Plays a level from the command line: presses the tutorial's button when a
// tutorial shows, taps the play field at given seconds of play (the
// stopwatch's time) and reports how the level ended. Used by
// black-box tests, level checks and store-screenshot rehearsals.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/level_controller.h"
#include "game/tap_script.h"

namespace engine {
class World;
}

class LevelDriver {
public:
    LevelDriver(std::vector<double> taps, bool report)
        : pressTutorial(report || !taps.empty()), taps(std::move(taps)), report(report) {}

    /// Before each frame: presses the tutorial's button once it has shown a
    /// moment (when there are taps or a report to make), and queues the taps that are due.
    void BeforeFrame(engine::World& world);
    /// After each frame; true once the run should stop (the level ended a while ago).
    /// It also logs (info) the wall-clock moment play began and each reversal of
    /// the boat with the stopwatch's time, so a run played by hand in a window
    /// can be laid beside the same taps played headless.
    bool AfterFrame(engine::World& world);
    /// The report line, such as "Level002: LevelClear in 12345 ms, 3 stars, 4 taps";
    /// "no level" when the scene holds none.
    std::string Report(engine::World& world) const;
    bool Reporting() const { return report; }

private:
    bool pressTutorial;
    int tutorialFrames = 0;
    TapScript taps;
    bool report;
    int framesSinceEnd = -1;
    int endMilliseconds = -1;
    engine::Handle<LevelController> watched;
    bool playBegan = false;
    bool forward = true;
};
