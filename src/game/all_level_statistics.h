// The records of all levels, index = level index, created full and never
// resized. The game's application object holds the one of the process and
// answers the game's questions about records through it.
#pragma once

#include <memory>
#include <vector>

#include "game/level_statistics.h"
#include "game/level_time.h"

class AllLevelStatistics {
public:
    /// `numLevels` records, none clear.
    explicit AllLevelStatistics(int numLevels);

    int Count() const { return static_cast<int>(list.size()); }
    /// Every record reads its best time from the current world's preference store.
    void LoadFromPreferences();
    /// An index outside 0..Count()-1 is a programming error: throws std::out_of_range.
    LevelStatistics& GetAt(int levelIndex);
    const LevelStatistics& GetAt(int levelIndex) const;
    /// `starsJustNow` gets the stars of `newTime` itself, whatever the record
    /// holds. When `newTime` is as fast as the best or faster, or the level was
    /// not clear, it becomes the best time (this object, not a copy) and is
    /// stored at once. `newTime` must not be null; same index rule as GetAt.
    void Update(int levelIndex, std::shared_ptr<LevelTime> newTime, int& starsJustNow);

private:
    std::vector<LevelStatistics> list;
};
