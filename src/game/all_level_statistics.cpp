/*
 * Keeps one best-time record per level in memory and writes a record to preferences as soon as
 * Update improves or matches it.
 */
#include "game/all_level_statistics.h"

#include <utility>

#include "game/corsavo_app.h"

// A negative count gives an empty list instead of converting to a huge size.
AllLevelStatistics::AllLevelStatistics(int numLevels) : list(numLevels > 0 ? static_cast<size_t>(numLevels) : 0) {}

void AllLevelStatistics::LoadFromPreferences() {
    for (int i = 0; i < Count(); ++i) GetAt(i).LoadFromKey(CorsavoApp::GetLevelStatisticsKey(i));
}

// A negative index converts to a huge one, so at() rejects it too.
LevelStatistics& AllLevelStatistics::GetAt(int levelIndex) { return list.at(static_cast<size_t>(levelIndex)); }

const LevelStatistics& AllLevelStatistics::GetAt(int levelIndex) const {
    return list.at(static_cast<size_t>(levelIndex));
}

void AllLevelStatistics::Update(int levelIndex, std::shared_ptr<LevelTime> newTime, int& starsJustNow) {
    LevelStatistics& record = GetAt(levelIndex);
    // Must precede the move below, which leaves newTime null.
    starsJustNow = record.GetNumStars(*newTime, levelIndex, false);
    std::shared_ptr<LevelTime> best = record.BestTime();
    if (best != nullptr && !newTime->IsBetterOrEqualThan(*best)) return;
    // An equal time is written again: harmless, and the record then holds the newest object.
    record.SetBestTime(std::move(newTime));
    record.SaveToKey(CorsavoApp::GetLevelStatisticsKey(levelIndex));
}
