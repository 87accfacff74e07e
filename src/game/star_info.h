// The two whole-second star thresholds of every level: a run earns three stars
// within seconds3Stars (plus one second of grace), two within seconds2Stars
// (plus one), otherwise one. Read by the level records and the level overlays.
#pragma once

struct StarInfo {
    /// The thresholds of a level index 0..23; for any other index an error is
    /// logged and the answer is 2 and 1.
    static void GetLevelTimes(int levelIndex, int& seconds2Stars, int& seconds3Stars);
};
