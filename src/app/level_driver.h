// Plays a level from the command line: taps the play field at given seconds
// of play (the stopwatch's time) and reports how the level ended. Used by
// black-box tests, level checks and store-screenshot rehearsals.
#pragma once

#include <string>
#include <vector>

#include "game/tap_script.h"

namespace engine {
class World;
}

class LevelDriver {
public:
    LevelDriver(std::vector<double> taps, bool report) : taps(std::move(taps)), report(report) {}

    /// Before each frame: queues the taps that are due.
    void BeforeFrame(engine::World& world);
    /// After each frame; true once the run should stop (the level ended a while ago).
    bool AfterFrame(engine::World& world);
    /// The report line, such as "Level002: LevelClear in 12345 ms, 3 stars, 4 taps";
    /// "no level" when the scene holds none.
    std::string Report(engine::World& world) const;
    bool Reporting() const { return report; }

private:
    TapScript taps;
    bool report;
    int framesSinceEnd = -1;
    int endMilliseconds = -1;
};
