// The record of one level: its best time, or none while the level has never
// been cleared, and the stars a time earns on a level. The game's application
// object keeps one per level; the start screen and the level overlays read it.
#pragma once

#include <memory>
#include <string>

#include "game/level_time.h"

class LevelStatistics {
public:
    /// The best time, or nullptr while the level has never been cleared; the
    /// very object that was handed in, not a copy.
    std::shared_ptr<LevelTime> BestTime() const { return bestTime; }
    void SetBestTime(std::shared_ptr<LevelTime> value) { bestTime = std::move(value); }
    /// A level is clear exactly when its record has a best time.
    bool IsClear() const { return bestTime != nullptr; }

    /// The stars of the best time; 0 for a level never cleared.
    int GetNumStars(int levelIndex) const;
    /// 1 to 3 for `time` on that level; with `checkClearLevel`, 0 when this
    /// record is not clear (then `time` is not looked at).
    int GetNumStars(const LevelTime& time, int levelIndex, bool checkClearLevel = false) const;

    /// Reads the best time under the best-time key of `keyLevel`. An absent key
    /// leaves the record as it is; a stored value of 0 or below leaves it not clear.
    void LoadFromKey(const std::string& keyLevel);
    /// Writes the best time under the best-time key of `keyLevel`; nothing without one.
    void SaveToKey(const std::string& keyLevel) const;

private:
    std::shared_ptr<LevelTime> bestTime;
};
